#include "KalvoxApplication.h"

#include <fcntl.h>
#include <unistd.h>

#include <QLibraryInfo>
#include <QLocale>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTranslator>
#include <cerrno>
#include <csignal>

namespace kalvox::ui {
namespace {

constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGINT};

// A signal handler may do next to nothing; it passes the signal on to the event loop through a
// pipe, where the program handles it like any other event.
int signalPipe[2] = {-1, -1};

extern "C" void passSignalOn(int) {
  const int savedErrno = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = write(signalPipe[1], &byte, 1);
  errno = savedErrno;
}

}  // namespace

KalvoxApplication::KalvoxApplication(int& argc, char** argv) : QApplication(argc, argv) {}

KalvoxApplication::~KalvoxApplication() {
  if (signals_ == nullptr) return;
  for (int number : kEndingSignals) std::signal(number, SIG_DFL);
  close(signalPipe[0]);
  close(signalPipe[1]);
  signalPipe[0] = signalPipe[1] = -1;
}

void KalvoxApplication::whenSessionEnds(std::function<void()> save) {
  save_ = std::move(save);
  connect(this, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) { save_(); });
  // Without the pipe the signals keep their default: the program ends at once, as before.
  if (signals_ != nullptr || pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  signals_ = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
  connect(signals_, &QSocketNotifier::activated, this, [this] { signalArrived(); });
  struct sigaction action {};
  action.sa_handler = passSignalOn;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int number : kEndingSignals) sigaction(number, &action, nullptr);
}

void KalvoxApplication::signalArrived() {
  char drained[64];
  while (read(signalPipe[0], drained, sizeof drained) > 0) {
  }
  if (ending_) {
    // Ends every event loop, also those of open modal windows and message boxes.
    QCoreApplication::exit(0);
    return;
  }
  ending_ = true;
  // Run as an event of its own, so a further signal is seen while save waits on a message box.
  QMetaObject::invokeMethod(
      this,
      [this] {
        save_();
        QCoreApplication::exit(0);
      },
      Qt::QueuedConnection);
}

bool loadGermanTranslations(QApplication& application) {
  const QLocale german(QLocale::German, QLocale::Germany);
  QLocale::setDefault(german);
  auto* translator = new QTranslator(&application);
  if (!translator->load(german, QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  QApplication::installTranslator(translator);
  return true;
}

}  // namespace kalvox::ui
