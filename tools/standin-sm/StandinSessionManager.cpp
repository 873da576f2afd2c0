// A stand-in for the desktop's session manager (XSMP), for the end-to-end tests: it takes the
// clients that connect and, on SIGUSR1, asks each of them to save before the session ends
// (SaveYourself with shutdown, as logging out does), then waits for their answers.
//
//   kalvox-standin-sm --log FILE
//
// The log, one line per event, appended and flushed per event:
//   listening ID    clients connect with SESSION_MANAGER=ID (always the first line)
//   registered      a client has registered
//   save-done OK    a client has answered the request to save (OK: 1 success, 0 failure)
//   closed          a client has closed its connection

#include <X11/SM/SMlib.h>
#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Runs the server side of XSMP on one thread: main opens the ICE listeners, then a poll loop takes
// in SIGUSR1, new connections and client messages. libSM calls newClient for a new session, and
// the callbacks it installs run from inside IceProcessMessages, so the globals need no lock. A
// client is in the clients list from registerClient to closeConnection, and SIGUSR1 sends the save
// request to those in it. The ICE connections are listed separately in main, as each exists before
// its client registers and outlasts the session's close. logFile must be open before anything
// logs.
FILE* logFile = nullptr;
std::vector<SmsConn> clients;

void logLine(const std::string& line) {
  std::fprintf(logFile, "%s\n", line.c_str());
  std::fflush(logFile);
}

// An ID from an earlier session is accepted unchecked; returning 0 would tell libSM that it is
// invalid. A client without one gets a fresh ID.
Status registerClient(SmsConn conn, SmPointer, char* previousId) {
  char* id = previousId != nullptr ? previousId : SmsGenerateClientID(conn);
  SmsRegisterClientReply(conn, id);
  clients.push_back(conn);
  logLine("registered");
  return 1;
}

// Granted at once, without queueing, so several clients may interact at the same time.
void interactRequest(SmsConn conn, SmPointer, int) { SmsInteract(conn); }
void interactDone(SmsConn, SmPointer, Bool) {}
void saveYourselfRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}
// Granted without waiting until the other clients have finished their first phase.
void saveYourselfPhase2Request(SmsConn conn, SmPointer) { SmsSaveYourselfPhase2(conn); }
// The answer is only recorded; nothing is sent back to the client.
void saveYourselfDone(SmsConn, SmPointer, Bool success) { logLine(std::string("save-done ") + (success ? "1" : "0")); }

void closeConnection(SmsConn conn, SmPointer, int count, char** reasons) {
  SmFreeReasons(count, reasons);
  // Must come before SmsCleanUp, which frees conn: a later SIGUSR1 would otherwise use a dead
  // pointer.
  std::erase(clients, conn);
  SmsCleanUp(conn);  // the ICE connection ends when the client has closed its side
  logLine("closed");
}

// Nothing is stored, but the callback owns the array and each property in it, so both are freed.
void setProperties(SmsConn, SmPointer, int count, SmProp** properties) {
  for (int i = 0; i < count; ++i) SmFreeProperty(properties[i]);
  std::free(properties);
}

void deleteProperties(SmsConn, SmPointer, int count, char** names) {
  for (int i = 0; i < count; ++i) std::free(names[i]);
  std::free(names);
}

// The client waits for a reply, so it gets an empty list.
void getProperties(SmsConn conn, SmPointer) { SmsReturnProperties(conn, 0, nullptr); }

// The mask must name each callback set below, as libSM goes by it to see which are supplied.
Status newClient(SmsConn, SmPointer, unsigned long* mask, SmsCallbacks* callbacks, char**) {
  *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
          SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask | SmsSaveYourselfDoneProcMask |
          SmsCloseConnectionProcMask | SmsSetPropertiesProcMask | SmsDeletePropertiesProcMask |
          SmsGetPropertiesProcMask;
  callbacks->register_client.callback = registerClient;
  callbacks->interact_request.callback = interactRequest;
  callbacks->interact_done.callback = interactDone;
  callbacks->save_yourself_request.callback = saveYourselfRequest;
  callbacks->save_yourself_phase2_request.callback = saveYourselfPhase2Request;
  callbacks->save_yourself_done.callback = saveYourselfDone;
  callbacks->close_connection.callback = closeConnection;
  callbacks->set_properties.callback = setProperties;
  callbacks->delete_properties.callback = deleteProperties;
  callbacks->get_properties.callback = getProperties;
  return 1;
}

// Clients on this machine connect without authentication.
Bool acceptLocalHost(char*) { return True; }

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 3 || std::strcmp(argv[1], "--log") != 0) {
    std::fprintf(stderr, "usage: kalvox-standin-sm --log FILE\n");
    return 2;
  }
  logFile = std::fopen(argv[2], "a");
  if (logFile == nullptr) return 1;

  char error[256] = {};
  if (!SmsInitialize("Kalvox", "1.0", newClient, nullptr, acceptLocalHost, sizeof error, error)) {
    std::fprintf(stderr, "SmsInitialize: %s\n", error);
    return 1;
  }
  int listenCount = 0;
  IceListenObj* listeners = nullptr;
  if (!IceListenForConnections(&listenCount, &listeners, sizeof error, error)) {
    std::fprintf(stderr, "IceListenForConnections: %s\n", error);
    return 1;
  }
  // ICE checks the connection itself apart from the XSMP setup, so the procedure given to
  // SmsInitialize does not cover this step.
  for (int i = 0; i < listenCount; ++i) IceSetHostBasedAuthProc(listeners[i], acceptLocalHost);

  sigset_t usr1;
  sigemptyset(&usr1);
  sigaddset(&usr1, SIGUSR1);
  // Unblocked, SIGUSR1 would end the process instead of reaching the signalfd. Blocking it before
  // the listening line is logged lets a test send it as soon as it reads that line.
  sigprocmask(SIG_BLOCK, &usr1, nullptr);
  const int signals = signalfd(-1, &usr1, SFD_CLOEXEC);

  char* ids = IceComposeNetworkIdList(listenCount, listeners);
  logLine(std::string("listening ") + ids);
  std::free(ids);

  std::vector<IceConn> connections;
  for (;;) {
    // Rebuilt on each pass, in a fixed order: with two listeners, fds[0] is the signal, fds[1] and
    // fds[2] the listeners, and fds[3] the first connection.
    std::vector<pollfd> fds{{signals, POLLIN, 0}};
    for (int i = 0; i < listenCount; ++i) fds.push_back({IceGetListenConnectionNumber(listeners[i]), POLLIN, 0});
    for (IceConn connection : connections) fds.push_back({IceConnectionNumber(connection), POLLIN, 0});
    if (poll(fds.data(), fds.size(), -1) < 0) continue;
    if (fds[0].revents & POLLIN) {
      signalfd_siginfo info;
      if (read(signals, &info, sizeof info) == sizeof info) {
        for (SmsConn client : clients) SmsSaveYourself(client, SmSaveBoth, True, SmInteractStyleAny, False);
      }
    }
    for (int i = 0; i < listenCount; ++i) {
      if (!(fds[1 + i].revents & POLLIN)) continue;
      IceAcceptStatus status;
      IceConn connection = IceAcceptConnection(listeners[i], &status);
      if (connection != nullptr) connections.push_back(connection);
    }
    std::vector<IceConn> open;
    for (std::size_t i = 0; i < connections.size(); ++i) {
      IceConn connection = connections[i];
      const auto& fd = fds[1 + listenCount + i];
      if (fd.revents & (POLLIN | POLLHUP | POLLERR)) {
        if (IceConnectionStatus(connection) == IceConnectPending) {
          // Stays with this client until its handshake is settled; the others wait meanwhile.
          while (IceConnectionStatus(connection) == IceConnectPending) {
            if (IceProcessMessages(connection, nullptr, nullptr) == IceProcessMessagesIOError) break;
          }
        } else if (IceProcessMessages(connection, nullptr, nullptr) == IceProcessMessagesIOError) {
          // With negotiation on, IceCloseConnection could ask the peer first and leave the
          // connection open.
          IceSetShutdownNegotiation(connection, False);
          IceCloseConnection(connection);
          continue;
        }
        // Also catches a handshake that failed in the loop above.
        if (IceConnectionStatus(connection) == IceConnectRejected || IceConnectionStatus(connection) == IceConnectIOError) {
          IceCloseConnection(connection);
          continue;
        }
      }
      open.push_back(connection);
    }
    connections = std::move(open);
  }
}
