#include "ui/piece_typing.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <utility>

#include "ui/piece_layout.h"

namespace zarnovel {

PieceTyping::PieceTyping(QTextDocument& document, const PieceLayout& layout, QObject* parent)
    : QObject(parent), document_(document), layout_(layout) {
  connect(&document, &QTextDocument::undoCommandAdded, this, [this] { step_added_ = true; });
  connect(&document, &QTextDocument::contentsChange, this, &PieceTyping::NoteEdit);
}

void PieceTyping::NoteEdit(int from, int removed, int added) {
  const QTextDocument& doc = document_;
  // Undo and redo move through the steps without adding one. What they give
  // back is taken as one run: so it was if it was a deletion Qt merged, not
  // always if it was an edit block's.
  const int steps = doc.availableUndoSteps();
  const bool fresh = step_added_ || steps == undo_steps_seen_ ||
                     (steps < undo_steps_seen_ && doc.availableRedoSteps() == 0);  // cleared
  step_added_ = false;
  undo_steps_seen_ = steps;
  KeepRuns(from, removed, added);
  if (editing_) return;
  // Qt merges a key typed where an insertion ends, a paste's too, with it.
  typing_ = {};
  const int end = from + added;
  if (fresh && added > 0 && doc.characterAt(end - 1) != QChar::ParagraphSeparator) {
    typing_ = {Typing::kInserted, end, steps};
  }
}

void PieceTyping::KeepRuns(int from, int removed, int added) {
  const int delta = added - removed;
  std::vector<Run> kept;
  for (const Run& run : runs_) {
    if (run.start < from) kept.push_back({run.start, qMin(run.end, from)});
  }
  if (added > 0) {
    if (extends_run_ && !kept.empty() && kept.back().end == from) {
      kept.back().end = from + added;  // typed onto the characters typed just before
    } else {
      kept.push_back({from, from + added});
    }
  }
  for (const Run& run : runs_) {
    if (run.end > from + removed)
      kept.push_back({qMax(run.start, from + removed) + delta, run.end + delta});
  }
  runs_ = std::move(kept);
}

bool PieceTyping::StoredTogether(int position) const {
  const auto after = std::upper_bound(runs_.begin(), runs_.end(), position,
                                      [](int at, const Run& run) { return at < run.start; });
  return position >= 0 && after != runs_.begin() && position + 1 < (after - 1)->end;
}

bool PieceTyping::Type(QKeyEvent* event, QTextCursor cursor) {
  const QTextBlock paragraph = cursor.block();
  if (cursor.hasSelection() || !layout_.InPieces(paragraph)) return false;
  const int position = cursor.position();
  const int start = paragraph.position();
  const int end = start + paragraph.length() - 1;
  // As Qt's view reads the keys: Backspace with or without Shift; Delete;
  // text that prints, here only without modifiers that shortcuts use.
  const bool backward = event->key() == Qt::Key_Backspace &&
                        !(event->modifiers() & ~Qt::ShiftModifier) && position > start;
  const bool forward = event == QKeySequence::Delete && position < end;
  const QString text = event->text();
  const Qt::KeyboardModifiers shortcut_modifiers =
      event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  const bool types = event->key() != Qt::Key_Backspace && event != QKeySequence::Delete &&
                     shortcut_modifiers == Qt::NoModifier && !text.isEmpty() &&
                     text.at(0).isPrint();
  if (!backward && !forward && !types) return false;

  QTextDocument& doc = document_;
  const bool merges = typing_.position == position &&
                      typing_.undo_steps == doc.availableUndoSteps() &&
                      doc.availableRedoSteps() == 0 && doc.isModified() &&
                      (types ? typing_.kind == Typing::kInserted
                             : typing_.kind == Typing::kRemoved &&
                                   (backward ? typing_.joins_left : typing_.joins_right));
  // As QTextCursor deletes: Backspace a code point, Delete a grapheme.
  const auto code_point_before = [&](int at) {
    return at - 1 > start && doc.characterAt(at - 1).isLowSurrogate() &&
                   doc.characterAt(at - 2).isHighSurrogate()
               ? at - 2
               : at - 1;
  };
  int from = position;
  int to = position;
  if (backward) from = code_point_before(position);
  if (forward) {
    to = start + layout_.NextPosition(paragraph, position - start, QTextLayout::SkipCharacters);
  }

  Typing typed = merges ? typing_ : Typing{};
  editing_ = true;
  extends_run_ = merges && types;
  if (merges) {
    cursor.joinPreviousEditBlock();
  } else {
    // An edit block keeps where it began the cursor, and undo puts it back
    // there unless the edit began there too; Qt's deletion puts it after the
    // characters it gives back, so the block begins where they start.
    QTextCursor opener = cursor;
    if (backward) {
      if (backspace_from_.position() == from) {
        opener = backspace_from_;
      } else {
        opener.setPosition(from);
      }
    }
    opener.beginEditBlock();
  }
  if (types) {
    cursor.insertText(text);
    typed.kind = Typing::kInserted;
  } else {
    // With the anchor where QTextCursor puts it, which undo keeps.
    if (backward) {
      typed.joins_left = from > start && StoredTogether(from - 1);
      if (!merges) typed.joins_right = StoredTogether(to - 1);
      cursor.setPosition(from);
      cursor.setPosition(to, QTextCursor::KeepAnchor);
    } else {
      typed.joins_right = StoredTogether(to - 1);
      if (!merges) typed.joins_left = from > start && StoredTogether(from - 1);
      cursor.setPosition(to);
      cursor.setPosition(from, QTextCursor::KeepAnchor);
    }
    cursor.removeSelectedText();
    typed.kind = Typing::kRemoved;
  }
  // Where the next Backspace begins its block, placed while the cursor does
  // not yet place itself.
  backspace_from_ = cursor;
  if (cursor.position() > start) backspace_from_.setPosition(code_point_before(cursor.position()));
  cursor.endEditBlock();
  editing_ = false;
  extends_run_ = false;
  typed.position = cursor.position();
  typed.undo_steps = doc.availableUndoSteps();
  typing_ = typed;
  typed_.start();
  return true;
}

}  // namespace zarnovel
