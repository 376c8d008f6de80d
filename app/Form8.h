#pragma once
// The parameters dialog "Параметры измерений": shown modally before each measurement, which runs
// only when it closes with OK. Made once at start-up and kept to the end, so the operator's last
// choices are offered again; they are stored nowhere else. Built from its embedded description.
#include "platform/forms/Forms.h"
#include "platform/forms/StdCtrls.h"
#include "platform/rtl/Startup.h"

struct TMeasureSettings;
struct TReportSettings;

class TForm8 : public TForm {
  DECLARE_METACLASS(TForm8, TForm)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TForm8(TComponent* AOwner) : TForm(AOwner) {}

  // The form's components, found by name once the description is read (owned by the form).
  TButton* BOk = nullptr;
  TButton* BNo = nullptr;
  TGroupBox* GroupBox1 = nullptr;
  TLabel* Label12 = nullptr;
  TComboBox* ObolSize = nullptr;
  TGroupBox* GroupBox2 = nullptr;
  TLabel* Label1 = nullptr;
  TComboBox* MetaSize = nullptr;
  TCheckBox* MetaCorrection = nullptr;
  TGroupBox* GroupBox3 = nullptr;
  TLabel* Label2 = nullptr;
  TComboBox* BackSize = nullptr;
  TCheckBox* BackgroundFiltering = nullptr;

  // A list and its label are enabled exactly when their check box is checked.
  void BackgroundFilteringClick(TObject* Sender);
  void MetaCorrectionClick(TObject* Sender);

  // What the measurement takes from the dialog: the two options and the three lists' indexes.
  void ReadMeasureSettings(TMeasureSettings& Settings) const;
  // What the report takes: the options and the selected items' texts.
  void ReadReportSettings(TReportSettings& Settings) const;

 protected:
  void Loaded() override;
  // Each showing starts as the first did, on the first control: a button focused in an earlier
  // showing ("Отмена") would otherwise take Enter from the default button.
  void DoShow() override;
};

// The dialog the program made at start-up.
extern TForm8* Form8;

// Registers the dialog's class and its embedded description.
extern const TUnitStep Form8Unit;
