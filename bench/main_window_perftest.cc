// Measures the window against Qt itself, on a real X server:
//   main_window_perftest konvert       Konvert on 1 MB of German text, against
//                                merely showing the same 1 MB in the output area
//   main_window_perftest startup-window  start-up to the first painted main window
//   main_window_perftest startup-bare  the same for a bare Qt window of the same size
//   main_window_perftest startup-text  a bare window of that size with one line of
//                                text, which also loads fonts
//   main_window_perftest unbreakable BYTES...
//                                for each size, one line of "wort," repeated,
//                                with no break opportunity in it, pasted into
//                                the input area with Einfügen aus
//                                Zwischenablage until the window is idle, and
//                                Konvert on it
//   main_window_perftest open FILE     opening FILE (Text öffnen) until the window is
//                                idle, and Konvert on it
//   main_window_perftest idle          1 MB of prose as one paragraph, and 1 MB of
//                                "wort," repeated, each pasted into the input
//                                area: the time of the paste until the window
//                                is idle, the share of a core the idle window
//                                uses while the cursor blinks in it, and the
//                                time of one typed key, of one Backspace and
//                                of a double click on a word after a key,
//                                until it is painted
// Times are printed in milliseconds; scripts/bench-window.sh compares them.

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <future>
#include <memory>
#include <vector>

#include "bench/german_text.h"
#include "ui/background_task.h"
#include "ui/font_preload.h"
#include "ui/main_window.h"
#include "ui/window_layout.h"

namespace {

QElapsedTimer since_start;

// 1 MB of the same generated prose that the filter is measured on.
QString GermanText() {
  const auto words = zarnovel::LoadWordList();
  if (!words) qFatal("cannot read %s (package wngerman)", zarnovel::GermanWordList);
  return QString::fromStdString(zarnovel::GermanProse(*words, std::size_t{1} << 20));
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

int Konvert() {
  zarnovel::MainWindow window;
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return 1;
  auto& source = *window.findChild<QPlainTextEdit*>(QStringLiteral("inputArea"));
  auto& destination = *window.findChild<QPlainTextEdit*>(QStringLiteral("outputArea"));
  auto& button = *window.findChild<QPushButton*>(QStringLiteral("konvertButton"));
  const QString text = GermanText();

  std::vector<double> show_ms;
  std::vector<double> konvert_ms;
  for (int round = 0; round < 5; ++round) {
    destination.clear();
    QApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    destination.setPlainText(text);
    destination.repaint();
    show_ms.push_back(timer.nsecsElapsed() / 1e6);

    // A fresh input each round, so that its rows are wrapped anew as after a
    // paste.
    source.setPlainText(text);
    destination.clear();
    QApplication::processEvents();
    timer.start();
    button.click();
    destination.repaint();
    konvert_ms.push_back(timer.nsecsElapsed() / 1e6);
  }
  // Konvert again on the same input: its rows are wrapped already.
  std::vector<double> again_ms;
  for (int round = 0; round < 5; ++round) {
    QElapsedTimer timer;
    timer.start();
    button.click();
    destination.repaint();
    again_ms.push_back(timer.nsecsElapsed() / 1e6);
  }
  const double show = Median(show_ms);
  std::printf("show_1mb_ms %.1f\n", show);
  std::printf("konvert_1mb_ms %.1f ratio %.2f\n", Median(konvert_ms), Median(konvert_ms) / show);
  std::printf("konvert_again_1mb_ms %.1f ratio %.2f\n", Median(again_ms), Median(again_ms) / show);
  return 0;
}

// Runs `action`, then lets the window finish what it queued, its tasks
// included, and paint the visible rows; returns the milliseconds until it is
// idle again.
template <typename Action>
double MillisecondsUntilIdle(QWidget& window, Action action) {
  QElapsedTimer timer;
  timer.start();
  action();
  for (const auto* task : window.findChildren<zarnovel::BackgroundTask*>()) {
    while (task->Running()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  QApplication::processEvents();
  window.repaint();
  QApplication::processEvents();
  return timer.nsecsElapsed() / 1e6;
}

int OpenAndKonvert(const QString& file) {
  zarnovel::MainWindow window;
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return 1;
  auto& source = *window.findChild<QPlainTextEdit*>(QStringLiteral("inputArea"));
  auto& button = *window.findChild<QPushButton*>(QStringLiteral("konvertButton"));
  const double open = MillisecondsUntilIdle(window, [&] { window.OpenFile(file); });
  if (source.document()->characterCount() < 2) return 1;  // the file did not open
  const double konvert = MillisecondsUntilIdle(window, [&] { button.click(); });
  std::printf("open_ms %.1f konvert_ms %.1f\n", open, konvert);
  return 0;
}

int Unbreakable(const std::vector<qsizetype>& sizes) {
  zarnovel::MainWindow window;
  window.show();
  window.activateWindow();  // the command's key needs the active window
  if (!QTest::qWaitForWindowActive(&window)) return 1;
  auto& source = *window.findChild<QPlainTextEdit*>(QStringLiteral("inputArea"));
  auto& button = *window.findChild<QPushButton*>(QStringLiteral("konvertButton"));
  for (const qsizetype bytes : sizes) {
    QGuiApplication::clipboard()->setText(QStringLiteral("wort,").repeated(bytes / 5));
    const double paste = MillisecondsUntilIdle(window, [&] {
      QTest::keyClick(&source, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    });
    if (source.document()->characterCount() != bytes / 5 * 5 + 1) qFatal("nothing pasted");
    const double konvert = MillisecondsUntilIdle(window, [&] { button.click(); });
    std::printf("unbreakable_%lld_bytes paste_ms %.1f konvert_ms %.1f\n",
                static_cast<long long>(bytes), paste, konvert);
    std::fflush(stdout);
  }
  return 0;
}

// A storm of combining marks of two classes after one letter, `pairs` pairs
// each: Konvert until the window is idle, at each size, so that the ratio of
// two sizes shows how the time grows.
int Storm(const std::vector<qsizetype>& sizes) {
  zarnovel::MainWindow window;
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return 1;
  auto& source = *window.findChild<QPlainTextEdit*>(QStringLiteral("inputArea"));
  auto& button = *window.findChild<QPushButton*>(QStringLiteral("konvertButton"));
  for (const qsizetype pairs : sizes) {
    source.setPlainText(QStringLiteral("Wort a") + QStringLiteral("\u0301\u0316").repeated(pairs) +
                        QStringLiteral("b Ende"));
    QApplication::processEvents();
    const double konvert = MillisecondsUntilIdle(window, [&] { button.click(); });
    std::printf("storm_%lld_pairs konvert_ms %.1f\n", static_cast<long long>(pairs), konvert);
    std::fflush(stdout);
  }
  return 0;
}

// The process's resident memory in MB, from /proc/self/status.
double ResidentMegabytes() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
    if (line.startsWith("VmRSS:"))
      return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
  }
  return -1;
}

double CpuSeconds() {
  timespec cpu{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
  return cpu.tv_sec + cpu.tv_nsec / 1e9;
}

// The share of a core the window uses while its event loop waits for
// `seconds`.
double IdleShare(int seconds) {
  QElapsedTimer wall;
  wall.start();
  const double cpu = CpuSeconds();
  QEventLoop waiting;
  QTimer::singleShot(seconds * 1000, &waiting, &QEventLoop::quit);
  waiting.exec();
  return (CpuSeconds() - cpu) / (wall.nsecsElapsed() / 1e9);
}

int Idle() {
  zarnovel::MainWindow window;
  window.show();
  window.activateWindow();  // the cursor blinks in the active window only
  if (!QTest::qWaitForWindowActive(&window)) return 1;
  auto& source = *window.findChild<QPlainTextEdit*>(QStringLiteral("inputArea"));
  source.setFocus();
  QString prose = GermanText();
  prose.replace(u'\n', u' ');
  const std::pair<const char*, QString> texts[] = {
      {"prose", prose},
      {"unbreakable", QStringLiteral("wort,").repeated(prose.size() / 5)},
  };
  std::printf("empty idle_percent %.2f\n", 100 * IdleShare(3));
  for (const auto& [name, text] : texts) {
    QGuiApplication::clipboard()->setText(text);
    const double paste = MillisecondsUntilIdle(window, [&] {
      QTest::keyClick(&source, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    });
    QTest::qWait(1000);  // until every row is laid out and painted
    const double idle = IdleShare(5);
    // Keys typed in the middle of the paragraph, each painted before the next.
    QTextCursor cursor = source.textCursor();
    cursor.setPosition(text.size() / 2);
    source.setTextCursor(cursor);
    QTest::qWait(200);
    const auto key_milliseconds = [&](Qt::Key key) {
      std::vector<double> times;
      for (int round = 0; round < 15; ++round) {
        times.push_back(MillisecondsUntilIdle(window, [&] { QTest::keyClick(&source, key); }));
      }
      return Median(times);
    };
    const double typed = key_milliseconds(Qt::Key_A);
    const double erased = key_milliseconds(Qt::Key_Backspace);  // the letters just typed
    // A double click on a word after a key typed, which Qt's word selection
    // would have to read the edited paragraph anew for.
    std::vector<double> clicks;
    for (int round = 0; round < 15; ++round) {
      QTest::keyClick(&source, Qt::Key_A);
      QTest::keyClick(&source, Qt::Key_Backspace);
      QTest::qWait(10);
      clicks.push_back(MillisecondsUntilIdle(window, [&] {
        QTest::mouseDClick(source.viewport(), Qt::LeftButton, {}, QPoint(100, 30));
      }));
    }
    std::printf(
        "%s_1mb paste_ms %.1f idle_percent %.2f key_ms %.1f backspace_ms %.1f dclick_ms %.1f "
        "rss_mb %.0f\n",
        name, paste, 100 * idle, typed, erased, Median(clicks), ResidentMegabytes());
    std::fflush(stdout);
  }
  return 0;
}

// Quits right after the window's first paint and prints the time to it.
class FirstPaint : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !painted_) {
      painted_ = true;
      QTimer::singleShot(0, [] {
        std::printf("first_paint_ms %.1f\n", since_start.nsecsElapsed() / 1e6);
        QCoreApplication::quit();
      });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  bool painted_ = false;
};

enum class Window { kMain, kBare, kWithText };

// The main window starts as the program's main does.
int Startup(Window kind, int argc, char* argv[]) {
  std::future<void> fonts;
  if (kind == Window::kMain) fonts = zarnovel::PreloadFontConfiguration();
  QApplication application(argc, argv);
  FirstPaint first_paint;
  std::unique_ptr<QWidget> window;
  if (kind != Window::kMain) {
    window = std::make_unique<QWidget>();
    window->setFixedSize(zarnovel::kDesignedSize);
    if (kind == Window::kWithText) new QLabel(QStringLiteral("Texteingabe:"), window.get());
  } else {
    zarnovel::InstallGermanToolkitTexts(application);
    fonts.wait();
    window = std::make_unique<zarnovel::MainWindow>();
  }
  window->installEventFilter(&first_paint);
  window->show();
  return QApplication::exec();
}

}  // namespace

int main(int argc, char* argv[]) {
  since_start.start();
  const QByteArray mode = argc > 1 ? argv[1] : "";
  if (mode == "startup-window") return Startup(Window::kMain, argc, argv);
  if (mode == "startup-bare") return Startup(Window::kBare, argc, argv);
  if (mode == "startup-text") return Startup(Window::kWithText, argc, argv);
  if (mode == "konvert") {
    QApplication application(argc, argv);
    return Konvert();
  }
  if (mode == "idle") {
    QApplication application(argc, argv);
    return Idle();
  }
  if (mode == "open" && argc > 2) {
    QApplication application(argc, argv);
    return OpenAndKonvert(QString::fromLocal8Bit(argv[2]));
  }
  if ((mode == "storm" || mode == "unbreakable") && argc > 2) {
    std::vector<qsizetype> sizes;
    for (int i = 2; i < argc; ++i) sizes.push_back(std::atoll(argv[i]));
    QApplication application(argc, argv);
    return mode == "storm" ? Storm(sizes) : Unbreakable(sizes);
  }
  std::fprintf(stderr,
               "usage: main_window_perftest konvert|startup-window|startup-bare|startup-text\n"
               "       main_window_perftest idle\n"
               "       main_window_perftest open FILE\n"
               "       main_window_perftest unbreakable BYTES...\n"
               "       main_window_perftest storm PAIRS...\n");
  return 2;
}
