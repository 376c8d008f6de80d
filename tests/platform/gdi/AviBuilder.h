/*
 * Assembles the bytes of an AVI file in memory from the fields a test sets. Build works from the
 * inside out: a chunk's size comes from its finished data, so the headers and the movie list are
 * complete before they are wrapped. The index is gathered in the same loop as the movie list, so
 * its offsets follow the chunks as they are added. The fields are not checked against each other,
 * and a test can describe a file that does not agree with its frames.
 */
#pragma once
// Small AVI files written chunk by chunk for the tests: one video stream (optionally an audio
// stream before it), its format, the frames in the movie list and an index.
#include <cstdint>
#include <string>
#include <vector>

struct AviBuilder {
  using Bytes = std::vector<std::uint8_t>;
  std::int32_t Width = 4, Height = 2;  // a negative height: top-down rows
  std::uint16_t BitCount = 24;
  std::uint32_t Compression = 0;
  std::uint32_t Rate = 25, Scale = 1;
  Bytes Palette;  // RGBQUAD entries
  std::vector<Bytes> Frames;
  std::vector<bool> Key;  // per frame; true when shorter
  bool Index = true;
  bool AbsoluteIndex = false;
  bool AudioFirst = false;
  // Zero or more goes into the stream header in place of the frame count, whether or not the two
  // agree.
  std::int32_t LengthOverride = -1;

  static void U32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
  }
  static void U16(Bytes& b, std::uint16_t v) {
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
  }
  // Copies exactly four bytes, so a shorter name would be read past its end.
  static void Id(Bytes& b, const char* s) { b.insert(b.end(), s, s + 4); }
  static Bytes Chunk(const char* id, const Bytes& data) {
    Bytes b;
    Id(b, id);
    U32(b, std::uint32_t(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    // The pad byte keeps the next chunk on an even offset and is not in the size field: 5 bytes of
    // data give a size of 5 and a chunk of 14.
    if (data.size() & 1) b.push_back(0);
    return b;
  }
  static Bytes List(const char* type, const Bytes& body, const char* id = "LIST") {
    Bytes d;
    Id(d, type);
    d.insert(d.end(), body.begin(), body.end());
    return Chunk(id, d);
  }
  static Bytes StreamHeader(const char* type, std::uint32_t rate, std::uint32_t scale, std::uint32_t length) {
    Bytes h;
    Id(h, type);
    U32(h, 0);                                     // handler
    U32(h, 0);                                     // flags
    U32(h, 0);                                     // priority, language
    U32(h, 0);                                     // initial frames
    U32(h, scale);
    U32(h, rate);
    U32(h, 0);                                     // start
    U32(h, length);
    for (int i = 0; i < 3; ++i) U32(h, 0);         // buffer size, quality, sample size
    for (int i = 0; i < 4; ++i) U16(h, 0);         // frame rectangle
    return h;
  }

  // The audio stream's header is written first when there is one, which makes the video stream
  // number 1; Build adds the fourth letter.
  std::string FrameId() const { return AudioFirst ? "01d" : "00d"; }

  Bytes Build() const {
    Bytes format;
    U32(format, 40);
    U32(format, std::uint32_t(Width));
    // The cast keeps the two's complement bits, so a height of -2 is stored as 0xFFFFFFFE.
    U32(format, std::uint32_t(Height));
    U16(format, 1);
    U16(format, BitCount);
    U32(format, Compression);
    U32(format, 0);
    U32(format, 0), U32(format, 0);
    U32(format, std::uint32_t(Palette.size() / 4));
    U32(format, 0);
    format.insert(format.end(), Palette.begin(), Palette.end());
    const std::uint32_t length = LengthOverride >= 0 ? std::uint32_t(LengthOverride) : std::uint32_t(Frames.size());
    Bytes video = Chunk("strh", StreamHeader("vids", Rate, Scale, length));
    const Bytes f = Chunk("strf", format);
    video.insert(video.end(), f.begin(), f.end());
    Bytes hdrl = Chunk("avih", Bytes(56, 0));
    if (AudioFirst) {
      Bytes audio = Chunk("strh", StreamHeader("auds", 8000, 1, 100));
      const Bytes af = Chunk("strf", Bytes(16, 0));
      audio.insert(audio.end(), af.begin(), af.end());
      const Bytes al = List("strl", audio);
      hdrl.insert(hdrl.end(), al.begin(), al.end());
    }
    const Bytes vl = List("strl", video);
    hdrl.insert(hdrl.end(), vl.begin(), vl.end());

    Bytes movi, idx;
    const std::string id = FrameId() + (Compression ? "c" : "b");
    std::uint32_t at = 4;  // offsets count from the movie list's type
    for (std::size_t i = 0; i < Frames.size(); ++i) {
      if (AudioFirst) {
        const Bytes a = Chunk("00wb", Bytes(6, 1));
        movi.insert(movi.end(), a.begin(), a.end());
        Id(idx, "00wb"), U32(idx, 0x10), U32(idx, at), U32(idx, 6);
        at += std::uint32_t(a.size());
      }
      const Bytes c = Chunk(id.c_str(), Frames[i]);
      movi.insert(movi.end(), c.begin(), c.end());
      Id(idx, id.c_str());
      U32(idx, i < Key.size() && !Key[i] ? 0 : 0x10);
      U32(idx, at);
      U32(idx, std::uint32_t(Frames[i].size()));
      // Moves past header, data and padding, unlike the size just written: a 24-byte frame at 4
      // puts the next chunk at 36.
      at += std::uint32_t(c.size());
    }
    Bytes body;
    Id(body, "AVI ");
    const Bytes h = List("hdrl", hdrl);
    body.insert(body.end(), h.begin(), h.end());
    // Taken before the list is appended: 8 bytes of the RIFF header, the body so far and 8 bytes
    // of the list's own header.
    const std::size_t moviAt = 8 + body.size() + 8;  // the movie list's type in the file
    const Bytes m = List("movi", movi);
    body.insert(body.end(), m.begin(), m.end());
    if (AbsoluteIndex)
      for (std::size_t e = 0; e < idx.size(); e += 16) {
        std::uint32_t off = idx[e + 8] | idx[e + 9] << 8 | idx[e + 10] << 16 | std::uint32_t(idx[e + 11]) << 24;
        // An offset of 4 becomes moviAt + 4, the place in the file of the first chunk after the
        // list's type.
        off += std::uint32_t(moviAt);
        for (int k = 0; k < 4; ++k) idx[e + 8 + k] = std::uint8_t(off >> (8 * k));
      }
    if (Index) {
      const Bytes x = Chunk("idx1", idx);
      body.insert(body.end(), x.begin(), x.end());
    }
    Bytes file;
    Id(file, "RIFF");
    U32(file, std::uint32_t(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
  }
};
