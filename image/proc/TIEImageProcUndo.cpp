// The undo and redo lists: snapshots of the image (in temporary files), of the view's selection or
// of its vector objects. Restoring an entry leaves it in its list.
#include "image/proc/TIEImageProc.h"
#include "platform/rtl/MemoryStream.h"

namespace {
// A 1 x 500 image fails this, so it is processed without an undo entry.
bool SnapshotSize(TIEBitmap& Bitmap) { return Bitmap.GetWidth() >= 2 && Bitmap.GetHeight() >= 2; }
}  // namespace

TIEImageProc::TUndoEntry TIEImageProc::MakeSnapshot(TIEUndoSource Source, TUndoList* Full) {
  TUndoEntry entry;
  entry.Source = Source;
  switch (Source) {
    case ieuImage: {
      if (FBitmap == nullptr || !SnapshotSize(*FBitmap)) break;
      std::unique_ptr<TIEBitmap> copy;
      // The entry the push would free anyway lends its temporary file: no new file per snapshot.
      if (Full != nullptr && !Full->empty() && static_cast<Integer>(Full->size()) >= UndoLimit &&
          Full->front().Source == ieuImage) {
        // The cast holds because an ieuImage entry stores a TIEBitmap. Releasing it leaves the
        // entry hollow, so it is erased at once; Restore dereferences Object without a test.
        copy.reset(static_cast<TIEBitmap*>(Full->front().Object.release()));
        Full->erase(Full->begin());
      } else if (!FSpareSnapshots.empty()) {
        copy.reset(static_cast<TIEBitmap*>(FSpareSnapshots.back().release()));
        FSpareSnapshots.pop_back();
      } else {
        copy = std::make_unique<TIEBitmap>();
      }
      copy->MemoryThreshold = 0;
      copy->SetLocation(FUndoLocation);
      copy->Assign(*FBitmap);
      // Without an image view Layer stays -1, which later makes Restore write to FBitmap instead
      // of a layer.
      if (TIEImageViewServices* view = ImageView()) entry.Layer = view->LayersCurrent();
      entry.Object = std::move(copy);
      break;
    }
    case ieuSelection:
      if (TIEImageViewServices* view = ImageView()) {
        auto stream = std::make_unique<TMemoryStream>();
        view->SaveSelectionToStream(*stream);
        entry.Object = std::move(stream);
      }
      break;
    case ieuObject:
      if (TIEVectServices* vect = VectView()) {
        auto stream = std::make_unique<TMemoryStream>();
        vect->SaveObjectsToStream(*stream);
        entry.Object = std::move(stream);
      }
      break;
    default:
      break;
  }
  return entry;
}

void TIEImageProc::Push(TUndoList& List, TUndoEntry Entry) {
  // The oldest entries go first; the list never holds more than UndoLimit. Those of the undo list
  // are kept until its next change: a gesture that changed nothing drops its entry and gets them back.
  const bool undo = &List == &FUndo;
  if (undo) FUndoEvicted.clear();
  // After UndoLimit drops from 5 to 2, a list of five loses four entries and the new one makes
  // two. Callers must rule out a limit of 0 or less: the loop would empty the list and the entry
  // would still be added.
  while (!List.empty() && static_cast<Integer>(List.size()) >= UndoLimit) {
    if (undo) FUndoEvicted.push_back(std::move(List.front()));
    List.erase(List.begin());
  }
  List.push_back(std::move(Entry));
  if (undo) ++FUndoPushes;
}

void TIEImageProc::SaveUndo(TIEUndoSource Source) {
  if (UndoLimit <= 0) return;
  if (Source == ieuImage && !CanProcess({})) return;
  TUndoEntry entry = MakeSnapshot(Source, &FUndo);
  if (entry.Object) Push(FUndo, std::move(entry));
  if (OnSaveUndo) OnSaveUndo(this, Source);
}

void TIEImageProc::SaveRedo(TIEUndoSource Source) {
  if (UndoLimit <= 0) return;
  if (Source == ieuImage && !CanProcess({})) return;
  TUndoEntry entry = MakeSnapshot(Source, &FRedo);
  if (entry.Object) Push(FRedo, std::move(entry));
}

// CanProcess goes first because it rules out a null FBitmap; with the empty set it converts
// nothing.
bool TIEImageProc::CanSnapshot() { return CanProcess({}) && SnapshotSize(*FBitmap); }

void TIEImageProc::SaveUndoWithCaption(const AnsiString& Caption, TIEUndoSource Source) {
  if (!CanSnapshot()) return;
  const Cardinal pushes = FUndoPushes;
  SaveUndo(Source);
  // SaveUndo may push nothing, for instance with UndoLimit 0; without the comparison an older
  // entry would then be renamed.
  if (FUndoPushes != pushes && !FUndo.empty()) FUndo.back().Caption = Caption;
}

void TIEImageProc::Restore(TUndoList& List, Integer Index) {
  if (!CanProcess({})) return;
  if (Index < 0 || Index >= static_cast<Integer>(List.size())) return;
  // Index counts back from the newest: with three entries, 0 picks List[2] and 2 picks List[0].
  // UndoCaptions and its kin count the other way.
  TUndoEntry& entry = List[List.size() - 1 - static_cast<std::size_t>(Index)];
  switch (entry.Source) {
    case ieuImage: {
      auto& snapshot = static_cast<TIEBitmap&>(*entry.Object);
      TIEImageViewServices* view = ImageView();
      if (view != nullptr && entry.Layer >= 0) {
        // Layers may have been removed since the snapshot: layer 4 with three layers left becomes
        // layer 2.
        const Integer layer = std::min(std::max(entry.Layer, 0), view->GetLayersCount() - 1);
        if (TIEBitmap* target = view->GetLayerBitmap(layer)) target->Assign(snapshot);
      } else {
        FBitmap->Assign(snapshot);
      }
      NotifyChanged();
      break;
    }
    case ieuSelection: {
      auto& stream = static_cast<TMemoryStream&>(*entry.Object);
      // The position may still be where writing or an earlier restore left it, so each restore
      // rewinds first.
      stream.SetPosition(0);
      if (TIEImageViewServices* view = ImageView()) view->LoadSelectionFromStream(stream, 1);
      break;
    }
    case ieuObject: {
      auto& stream = static_cast<TMemoryStream&>(*entry.Object);
      stream.SetPosition(0);
      if (TIEVectServices* vect = VectView()) vect->LoadObjectsFromStream(stream);
      break;
    }
    default:
      break;
  }
}

void TIEImageProc::RestoreUndo(Integer Index) { Restore(FUndo, Index); }
// Calling this twice restores the same entry; to go further back the caller drops it with
// DropLastUndo first.
void TIEImageProc::Undo() { RestoreUndo(0); }
void TIEImageProc::RestoreRedo(Integer Index) { Restore(FRedo, Index); }
void TIEImageProc::Redo() { RestoreRedo(0); }

void TIEImageProc::DropLastUndo() {
  if (!FUndo.empty()) FUndo.pop_back();
  // Evicted entries are older than those in the list, so they return to the front in their order:
  // if Push made A, B into B, C under a limit of 2, the drop yields A, B.
  FUndo.insert(FUndo.begin(), std::make_move_iterator(FUndoEvicted.begin()),
               std::make_move_iterator(FUndoEvicted.end()));
  // The moved entries are empty shells now; a second drop must not insert them.
  FUndoEvicted.clear();
}
void TIEImageProc::DropLastRedo() {
  if (!FRedo.empty()) FRedo.pop_back();
}

// The cap covers both lists together: with UndoLimit 3, three spares from the undo list leave no
// room for redo snapshots.
void TIEImageProc::ClearKeepingSpares(TUndoList& List) {
  for (TUndoEntry& entry : List)
    if (entry.Source == ieuImage && entry.Object && static_cast<Integer>(FSpareSnapshots.size()) < UndoLimit)
      FSpareSnapshots.push_back(std::move(entry.Object));
  List.clear();
}

void TIEImageProc::ClearUndoList() {
  ClearKeepingSpares(FUndo);
  // Otherwise DropLastUndo could bring entries back into a cleared list.
  FUndoEvicted.clear();
}
void TIEImageProc::ClearRedoList() { ClearKeepingSpares(FRedo); }
