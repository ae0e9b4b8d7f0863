#ifndef ZARNOVEL_UI_PIECE_TYPING_H_
#define ZARNOVEL_UI_PIECE_TYPING_H_

// Typing into a paragraph laid out in pieces (PieceLayout). Qt's view types a
// key by a cursor that places itself after the edit by the paragraph's own
// layout, which a paragraph in pieces lacks: Qt would split the whole
// paragraph into runs of script and direction for it on every key. Within an
// edit block the cursor does not place itself; so a key, Backspace and Delete
// are made here, each in an edit block, joined to the one before where Qt
// would have merged the two edits into one step of undo: a typed character
// onto an insertion that ends where it is typed, a deleted one onto deletions
// next to it within one run of the document's store of text, which this
// follows from every edit of the document.

#include <QElapsedTimer>
#include <QObject>
#include <QTextCursor>
#include <vector>

class QKeyEvent;
class QTextDocument;

namespace zarnovel {

class PieceLayout;

class PieceTyping : public QObject {
 public:
  // REQUIRES: `layout` lays out `document`; both outlive this.
  PieceTyping(QTextDocument& document, const PieceLayout& layout, QObject* parent);

  // Types the key's text, or deletes a character with Backspace or Delete,
  // at `cursor` (the view's), if it stands without a selection in a
  // paragraph in pieces and the edit stays within the paragraph; false if
  // Qt's own handling serves (typing over a selection, joining two
  // paragraphs). REQUIRES: the view is editable and not in overwrite mode.
  bool Type(QKeyEvent* event, QTextCursor cursor);

  // Whether Type made an edit within the last `ms` milliseconds.
  bool TypedWithin(int ms) const { return typed_.isValid() && typed_.elapsed() < ms; }

 private:
  // Follows every edit of the document, for the steps of undo.
  void NoteEdit(int from, int removed, int added);
  // Follows an edit in the runs of text that lie in one piece in the
  // document's store, where Qt appends what is inserted: what an edit
  // inserts is one run.
  void KeepRuns(int from, int removed, int added);
  // Whether the characters at `position` and after it lie next to each other
  // in the store, as Qt's undo requires to merge two deletions.
  bool StoredTogether(int position) const;

  // The last edit, for the steps of undo: Qt merges a typed character with an
  // insertion that ends where it is typed, and a deleted one with characters
  // deleted there just before, where they lay next to each other.
  struct Typing {
    enum Kind { kNone, kInserted, kRemoved } kind = kNone;
    int position = -1;  // where the edit left the cursor
    int undo_steps = 0;
    bool joins_left = false;   // a Backspace here would merge with it
    bool joins_right = false;  // a Delete here would
  };

  struct Run {
    int start;
    int end;
  };

  QTextDocument& document_;
  const PieceLayout& layout_;
  Typing typing_;
  QTextCursor backspace_from_;  // where a Backspace after the last edit starts
  std::vector<Run> runs_;       // in order, apart
  int undo_steps_seen_ = 0;     // after the last edit
  bool step_added_ = false;     // since the last edit
  bool editing_ = false;        // Type is changing the text
  bool extends_run_ = false;    // and types onto the run before the cursor
  QElapsedTimer typed_;         // since Type made the last edit
};

}  // namespace zarnovel

#endif  // ZARNOVEL_UI_PIECE_TYPING_H_
