#pragma once
// Conversion between the text form description (kept in the repository, UTF-8) and the binary
// form format that the component reader reads:
//
//   object Form1: TForm1
//     Caption = 'Measure'
//     Font.Name = 'Arial'
//     Items = <
//       item
//         Width = 40
//       end>
//     object Button1: TButton [1]
//       OnClick = Button1Click
//     end
//   end
class TStream;

// Raises EParserError (with the line) for text that does not parse.
void ObjectTextToBinary(TStream* Input, TStream* Output);
// Raises EReadError for a damaged binary stream.
void ObjectBinaryToText(TStream* Input, TStream* Output);
