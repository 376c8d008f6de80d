#pragma once
// The undo snapshots the measurement takes of the result view's image and restores between its
// steps: in the window, the processing component attached to the result view; without a window,
// TSnapshotUndo keeps copies of the image itself.
#include <memory>
#include <vector>

#include "app/measure/ResultView.h"
#include "platform/rtl/Types.h"

class TMeasureUndo {
 public:
  virtual ~TMeasureUndo() = default;
  // A snapshot of the image under Caption.
  virtual void SaveUndo(const AnsiString& Caption) = 0;
  // The newest snapshot is restored into the image and kept, so that it can be restored again;
  // the selection mask stays as it is.
  virtual void Undo() = 0;
};

// Copies of the view's image, newest last. Like the processing component it takes none of an
// image smaller than 2 x 2, and Undo without a snapshot changes nothing.
class TSnapshotUndo : public TMeasureUndo {
 public:
  explicit TSnapshotUndo(TResultView& View) : FView(View) {}
  void SaveUndo(const AnsiString& Caption) override;
  void Undo() override;

  std::size_t Count() const { return FSnapshots.size(); }
  const AnsiString& Caption(std::size_t Index) const { return FSnapshots.at(Index).Caption; }

 private:
  struct TSnapshot {
    AnsiString Caption;
    std::unique_ptr<TIEBitmap> Image;
  };
  TResultView& FView;
  std::vector<TSnapshot> FSnapshots;
};
