#include "ui/background_task.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QShortcut>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <exception>
#include <new>
#include <utility>

#include "ui/window_message.h"

namespace zarnovel {
namespace {

// A task that ends within this time is shown as if it had run on the
// window's thread: no progress window, no event between the command and its
// result. A blink, and more than a megabyte of text takes to convert.
constexpr std::chrono::milliseconds kWaitedFor{50};
// The progress window appears once the task has taken this long.
constexpr int kProgressDelayMs = 500;
constexpr int kProgressPollMs = 100;
constexpr int kExposeWaitMs = 200;

}  // namespace

BackgroundTask::BackgroundTask(QWidget& window, const QString& name)
    : QObject(&window), window_(window), escape_(new QShortcut(Qt::Key_Escape, &window)) {
  setObjectName(name);
  escape_->setContext(Qt::WindowShortcut);
  escape_->setEnabled(false);
  connect(escape_, &QShortcut::activated, this, &BackgroundTask::Cancel);
  progress_delay_.setSingleShot(true);
  progress_delay_.setInterval(kProgressDelayMs);
  connect(&progress_delay_, &QTimer::timeout, this, &BackgroundTask::ShowProgress);
  progress_poll_.setInterval(kProgressPollMs);
  connect(&progress_poll_, &QTimer::timeout, this, [this] {
    if (progress_window_) progress_window_->setValue(progress_.load(std::memory_order_relaxed));
  });
}

BackgroundTask::~BackgroundTask() {
  thread_.request_stop();
  if (thread_.joinable()) thread_.join();
}

void BackgroundTask::Start(const QString& label, Work work) {
  label_ = label;
  const unsigned run = ++run_;
  running_ = true;
  progress_.store(0, std::memory_order_relaxed);
  std::promise<std::function<void()>> result;
  result_ = result.get_future();
  emit started();
  // Replacing the thread of a cancelled run waits for it: it stops at its
  // next step.
  thread_ = std::jthread([this, run, work = std::move(work),
                          result = std::move(result)](std::stop_token stop) mutable {
    try {
      result.set_value(
          work(stop, [this](int done) { progress_.store(done, std::memory_order_relaxed); }));
    } catch (const std::bad_alloc&) {
      result.set_exception(std::current_exception());
    }
    QMetaObject::invokeMethod(
        this, [this, run] { Finish(run, true); }, Qt::QueuedConnection);
  });
  if (result_.wait_for(kWaitedFor) == std::future_status::ready) {
    Finish(run, false);
    return;
  }
  escape_->setEnabled(true);
  progress_delay_.start();
}

void BackgroundTask::Cancel() {
  if (!running_ || showing_) return;
  ++run_;  // the run's result, should it come, is stale
  running_ = false;
  thread_.request_stop();
  EndProgress();
  emit cancelled();
}

void BackgroundTask::ShowProgress() {
  progress_delay_.stop();
  if (progress_window_) return;
  progress_window_ = new QProgressDialog(label_, QStringLiteral("Abbrechen"), 0, 100, &window_);
  progress_window_->setObjectName(objectName() + QStringLiteral("Progress"));
  // Neither modal nor taking the keyboard: the window stays usable while the
  // task runs, and Escape there cancels it.
  progress_window_->setWindowModality(Qt::NonModal);
  progress_window_->setAttribute(Qt::WA_ShowWithoutActivating);
  progress_window_->setAutoReset(false);
  progress_window_->setAutoClose(false);
  progress_window_->setMinimumDuration(0);
  connect(progress_window_, &QProgressDialog::canceled, this, &BackgroundTask::Cancel);
  progress_window_->setValue(progress_.load(std::memory_order_relaxed));
  if (showing_) ShowingResult();
  progress_window_->show();
  progress_poll_.start();
}

void BackgroundTask::ShowingResult() {
  progress_poll_.stop();
  progress_window_->setValue(100);
  progress_window_->setCancelButton(nullptr);
}

// The window's thread is about to be busy: the progress window is drawn
// before, for a moment at most, until the window system has shown it.
void BackgroundTask::ShowProgressAtOnce() {
  if (!progress_window_) ShowProgress();
  QElapsedTimer waited;
  waited.start();
  while (!(progress_window_->windowHandle() && progress_window_->windowHandle()->isExposed()) &&
         waited.elapsed() < kExposeWaitMs) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, kExposeWaitMs / 10);
  }
  progress_window_->repaint();
}

void BackgroundTask::EndProgress() {
  progress_delay_.stop();
  progress_poll_.stop();
  escape_->setEnabled(false);
  if (progress_window_) {
    progress_window_->hide();
    progress_window_->deleteLater();  // perhaps in its own signal
  }
}

void BackgroundTask::Finish(unsigned run, bool flush) {
  if (run != run_ || !running_) return;
  progress_delay_.stop();  // the progress window comes now or never
  std::function<void()> show;
  bool out_of_memory = false;
  try {
    show = result_.get();
  } catch (const std::bad_alloc&) {
    out_of_memory = true;
  }
  showing_ = true;
  if (progress_window_) {
    ShowingResult();
    progress_window_->repaint();
  }
  if (show) show();
  if (out_of_memory) {
    ShowMessage(window_, label_,
                QStringLiteral("Zu wenig Arbeitsspeicher; der Text bleibt, wie er war."));
  }
  // Presses of the command that came while the result was shown are
  // delivered now, while the task still runs, and so are ignored, not
  // queued.
  if (flush) QCoreApplication::processEvents();
  showing_ = false;
  running_ = false;
  EndProgress();
  emit finished();
}

}  // namespace zarnovel
