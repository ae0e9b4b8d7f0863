#ifndef ZARNOVEL_UI_BACKGROUND_TASK_H_
#define ZARNOVEL_UI_BACKGROUND_TASK_H_

// Work of the window that can take seconds (converting a long text, reading
// a large file), done on a thread of its own so that the window goes on
// answering: typing, scrolling and the menus stay responsive, and Beenden
// ends the program at once.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <atomic>
#include <functional>
#include <future>
#include <stop_token>
#include <thread>

class QProgressDialog;
class QShortcut;
class QWidget;

namespace zarnovel {

class BackgroundTask : public QObject {
  Q_OBJECT

 public:
  // The part that runs on the task's thread. It notices `stop` between its
  // steps (a line, a piece of a file) and then returns nothing; it may tell
  // `progress` the share done, 0 to 100. Otherwise it returns what the
  // window does with the result, which runs on the window's thread.
  using Work = std::function<std::function<void()>(std::stop_token stop,
                                                   const std::function<void(int)>& progress)>;

  // A task of `window`, named `name` (its objectName; the progress window's
  // is `name` + "Progress").
  BackgroundTask(QWidget& window, const QString& name);
  // Stops the work and waits for its thread: at most the step under way.
  ~BackgroundTask() override;

  // Starts `work`. A short task is waited for, briefly, and its result shown
  // before Start returns, as if it had run on the window's thread. A longer
  // one shows, after half a second, a progress window saying `label`, whose
  // button "Abbrechen" or Escape (there or in `window`) cancels it; its
  // result is shown when it is ready, and until then and while it is shown
  // the task is Running(). REQUIRES: !Running().
  void Start(const QString& label, Work work);
  bool Running() const { return running_; }

  // Stops the work under way: its result is never shown. Nothing once the
  // result is being shown, or when nothing runs.
  void Cancel();

  // For the window's part of the work, where its result takes long to show
  // (a text of millions of characters): puts the progress window on the
  // screen now, without its button, unless it is there already.
  void ShowProgressAtOnce();

 signals:
  void started();
  void finished();  // once the result was shown
  void cancelled();

 private:
  void ShowProgress();
  // The progress window while the result is shown: full, no button.
  void ShowingResult();
  void EndProgress();
  // The result of run `run`, on the window's thread: shown unless a later
  // run or Cancel came since; with `flush`, the events that came meanwhile
  // are delivered before the task ends.
  void Finish(unsigned run, bool flush);

  QWidget& window_;
  QString label_;
  QPointer<QProgressDialog> progress_window_;
  QShortcut* escape_;
  QTimer progress_delay_;
  QTimer progress_poll_;
  std::atomic<int> progress_{0};
  std::future<std::function<void()>> result_;
  unsigned run_ = 0;  // counts the runs started, so that a stale result is known
  bool running_ = false;
  bool showing_ = false;
  std::jthread thread_;  // last: stopped and joined before the rest goes
};

}  // namespace zarnovel

#endif  // ZARNOVEL_UI_BACKGROUND_TASK_H_
