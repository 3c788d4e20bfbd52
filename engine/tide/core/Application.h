#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tide {

// The platform shell around the game: the game asks it to start an action (a purchase, the
// request 98 the shop sends) and the shell answers through the game's own callbacks.
class HostBridge {
  public:
    virtual ~HostBridge() = default;
    virtual void startLoginWithType(int type) = 0;
};

// Process-wide services of the desktop application: opening web pages and the host bridge.
class Application {
  public:
    // Starts a program from an argument vector (argv[0] is the program); true when it started.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

    static Application* getInstance();

    // Opens an http or https address with the desktop's handler (xdg-open), passed as one
    // argument and never through a shell. Other addresses (file:, javascript:, text with spaces
    // or control characters) are refused with a log line. False when refused or not started.
    bool openURL(const std::string& url);
    static bool isOpenableUrl(const std::string& url);
    // Tests replace the launcher; null restores the real one.
    void setLauncher(Launcher launcher);
    // The real launcher: starts the program detached (its end is reaped on a thread of its own)
    // with only standard input, output and error open, so it inherits none of the game's files
    // or sockets.
    static bool startDetached(const std::vector<std::string>& argv);

    // Not owned. Without a bridge, host calls are skipped silently.
    void setHostBridge(HostBridge* bridge) { _hostBridge = bridge; }
    HostBridge* getHostBridge() const { return _hostBridge; }
    // Forwards to the host; false when there is no host to call.
    bool startLoginWithType(int type);

  private:
    Application();
    Launcher _launcher;
    HostBridge* _hostBridge = nullptr;
};

}  // namespace tide
