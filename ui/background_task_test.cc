// The window's background task on an X server (Xvfb), with work that runs
// until it is stopped, so that nothing depends on how fast the machine is.

#include "ui/background_task.h"

#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

using zarnovel::BackgroundTask;

}  // namespace

class BackgroundTaskTest : public QObject {
  Q_OBJECT

 private:
  // Work that runs until it is stopped or `release` is set, and then
  // returns a result that sets `shown`.
  BackgroundTask::Work Waiting() {
    return [this](std::stop_token stop, const std::function<void(int)>& progress) {
      progress(30);
      while (!stop.stop_requested() && !release) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      stopped = stop.stop_requested();
      return std::function<void()>([this] { shown = true; });
    };
  }
  QProgressDialog* ProgressWindow() {
    QProgressDialog* found = nullptr;
    const bool visible = QTest::qWaitFor(
        [&] {
          found = window->findChild<QProgressDialog*>(QStringLiteral("taskProgress"));
          return found != nullptr && found->isVisible();
        },
        5000);
    return visible ? found : nullptr;
  }

  std::unique_ptr<QWidget> window;
  BackgroundTask* task = nullptr;  // the window's
  std::atomic<bool> release = false;
  std::atomic<bool> stopped = false;
  bool shown = false;

 private slots:
  void init() {
    window = std::make_unique<QWidget>();
    window->resize(400, 300);
    task = new BackgroundTask(*window, QStringLiteral("task"));
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    release = false;
    stopped = false;
    shown = false;
  }
  void cleanup() { window.reset(); }

  // Work that ends at once is shown before Start returns, with no progress
  // window, as if it had run on the window's thread.
  void aShortTaskIsShownBeforeStartReturns() {
    release = true;
    task->Start(QStringLiteral("Kurz"), Waiting());
    QVERIFY(shown);
    QVERIFY(!task->Running());
    QTest::qWait(700);
    QVERIFY(window->findChild<QProgressDialog*>() == nullptr);
  }

  // A longer one shows its progress window after half a second, with the
  // share done, and its result once it ends; the window then goes.
  void aLongTaskShowsItsProgressAndThenItsResult() {
    QSignalSpy finished(task, &BackgroundTask::finished);
    task->Start(QStringLiteral("Lang"), Waiting());
    QVERIFY(task->Running());
    QProgressDialog* progress = ProgressWindow();
    QVERIFY(progress);
    QCOMPARE(progress->labelText(), QStringLiteral("Lang"));
    QTRY_COMPARE(progress->value(), 30);
    QVERIFY(!shown);
    release = true;
    QTRY_VERIFY(shown);
    QCOMPARE(finished.size(), 1);
    QVERIFY(!task->Running());
    QTRY_VERIFY(window->findChild<QProgressDialog*>() == nullptr);
  }

  // Its button, Escape in it or Escape in the window cancels: the work is
  // stopped, its result never shown, and the task can start again.
  void aLongTaskIsCancelled_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Abbrechen") << "Abbrechen";
    QTest::newRow("Escape in the progress window") << "Escape there";
    QTest::newRow("Escape in the window") << "Escape";
  }
  void aLongTaskIsCancelled() {
    QFETCH(QString, how);
    QSignalSpy cancelled(task, &BackgroundTask::cancelled);
    task->Start(QStringLiteral("Lang"), Waiting());
    QProgressDialog* progress = ProgressWindow();
    QVERIFY(progress);
    if (how == "Abbrechen") {
      auto* button = progress->findChild<QPushButton*>();
      QVERIFY(button);
      QCOMPARE(button->text(), how);
      QTest::mouseClick(button, Qt::LeftButton);
    } else {
      QTest::keyClick(how == "Escape" ? window.get() : progress, Qt::Key_Escape);
    }
    QCOMPARE(cancelled.size(), 1);
    QVERIFY(!task->Running());
    QTRY_VERIFY(stopped);
    QTest::qWait(100);
    QVERIFY(!shown);
    release = true;
    task->Start(QStringLiteral("Wieder"), Waiting());
    QVERIFY(shown);
  }

  // Going with its window, the task stops its work and waits for it.
  void theTaskStopsItsWorkWhenItGoes() {
    task->Start(QStringLiteral("Lang"), Waiting());
    window.reset();
    QVERIFY(stopped);
    QVERIFY(!shown);
  }
};

QTEST_MAIN(BackgroundTaskTest)
#include "background_task_test.moc"
