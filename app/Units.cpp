/*
 * Builds the ordered list of units that the program initializes at start-up. It holds no logic of
 * its own: the position of an entry is the information, and an entry may rely only on those before
 * it. The image model, codecs and processing come first, then the form framework, the image view,
 * the chart units, the control library with its editors, and at the end the two forms.
 */
#include "app/Units.h"

#include "app/Form8.h"
#include "app/MainForm.h"
#include "chart/ChartUnits.h"
#include "controls/editors/base/EditUnit.h"
#include "controls/editors/checkbox/CheckBoxUnit.h"
#include "controls/editors/combo/ComboBoxUnit.h"
#include "controls/editors/formats/FormatsUnit.h"
#include "controls/editors/mask/MaskEditUnit.h"
#include "controls/editors/popupedit/PopupEditUnit.h"
#include "controls/editors/text/TextEditUnit.h"
#include "controls/editors/values/ValueTypeClassList.h"
#include "controls/framework/FrameworkUnits.h"
#include "image/codecs/gif/GifCodecUnit.h"
#include "image/codecs/jpeg2000/Jpeg2000Codec.h"
#include "image/codecs/tiff/TiffCodecUnit.h"
#include "image/dialogs/TfIOPreviews.h"
#include "image/io/ImageIOUnit.h"
#include "image/params/IOParamsUnit.h"
#include "image/model/ImageModelUnit.h"
#include "image/proc/ImageProcUnit.h"
#include "image/view/ImageViewUnit.h"
#include "image/view/TIEImageVect.h"
#include "image/view/TIETextControl.h"
#include "platform/forms/Forms.h"

// The entries of a braced list are evaluated from left to right, and the list is built anew on
// each call. FormsUnit() is called here and its result becomes the entry, while the other units
// are entered by name. A new unit belongs after the ones whose initialization it uses: a further
// editor goes behind the look-and-feel and base control entries, and an image codec stays with the
// other codecs ahead of ImageIOUnit. Moving an entry changes the start-up order even though the
// program still builds.
TStartupList ProgramUnits() {
  // Lowest layers first, the main window's unit last. The control library
  // loads its cursors into the screen, so the form framework starts before it.
  return TStartupList{ImageModelUnit,
                      IOParamsUnit,
                      GifCodecUnit,
                      TiffCodecUnit,
                      Jpeg2000CodecUnit,
                      ImageIOUnit,
                      ImageProcUnit,
                      FormsUnit(),
                      ImageViewUnit,
                      IOPreviewsUnit,
                      TextControlUnit,
                      ImageVectUnit,
                      PlotConstUnit,
                      PlotCanvasUnit,
                      PlotFiltersUnit,
                      PlotHtmlUnit,
                      PlotUtilsUnit,
                      PlotEngineUnit,
                      ChartRegistriesUnit,
                      uxEarlyThemeUnit,
                      uiRegisteredClassesUnit,
                      uiGeometryUnit,
                      uxThemeBindingUnit,
                      uxThemeManagerUnit,
                      uiOffice11ColorsUnit,
                      uiCanvasUnit,
                      uiPaintersUnit,
                      uiLookAndFeelUnit,
                      uiBaseControlUnit,
                      uxDesktopCompositionUnit,
                      uiContainerUnit,
                      uiValueTypesUnit,
                      uiBrushCacheUnit,
                      uiFormatsUnit,
                      uiEditUnit,
                      uiTextEditUnit,
                      uiMaskEditUnit,
                      uiComboBoxUnit,
                      uiPopupEditUnit,
                      uiCheckBoxUnit,
                      uiSplitterUnit,
                      Form8Unit,
                      MainFormUnit};
}
