/*
 * Opens web addresses through a replaceable launcher and passes login requests to the host bridge.
 * openURL checks the address before the launcher sees it; the default launcher spawns a separate
 * process and leaves a background thread waiting for its end. With that launcher, true means the
 * program started, not that a page was shown.
 */
#include "tide/core/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <thread>

#include "tide/base/Log.h"

extern char** environ;

namespace tide {

bool Application::startDetached(const std::vector<std::string>& args) {
    if (args.empty()) return false;
    std::vector<char*> argv;
    // These pointers borrow from args, which outlives the spawn call; the list must end in null.
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // The HTTP worker's sockets and the data files are not the browser's business.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        // posix_spawnp returns its error code, so rc is used here rather than errno.
        log("cannot start %s: %s", args[0].c_str(), std::strerror(rc));
        return false;
    }
    // Reap the child whenever it ends so that it leaves no zombie.
    std::thread([pid] {
        int status = 0;
        // A signal can interrupt the wait, so it is retried; otherwise the child would stay
        // unreaped.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

namespace {

bool hasPrefixIgnoringCase(const std::string& s, const char* prefix) {
    size_t n = std::strlen(prefix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i) {
        // Only s is lowered, so prefix must be given in lower case.
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    }
    return true;
}

}  // namespace

Application* Application::getInstance() {
    static Application instance;
    return &instance;
}

Application::Application() : _launcher(startDetached) {}

void Application::setLauncher(Launcher launcher) {
    _launcher = launcher ? std::move(launcher) : Launcher(startDetached);
}

bool Application::isOpenableUrl(const std::string& url) {
    size_t hostStart = 0;
    if (hasPrefixIgnoringCase(url, "https://")) {
        hostStart = 8;
    } else if (hasPrefixIgnoringCase(url, "http://")) {
        hostStart = 7;
    } else {
        return false;
    }
    if (url.size() <= hostStart || url[hostStart] == '/') return false;  // no host
    for (unsigned char c : url) {
        if (c <= 0x20 || c == 0x7f) return false;
    }
    return true;
}

bool Application::openURL(const std::string& url) {
    if (!isOpenableUrl(url)) {
        log("not opening \"%s\": only http and https addresses are opened", printable(url).c_str());
        return false;
    }
    return _launcher({"xdg-open", url});
}

bool Application::startLoginWithType(int type) {
    if (!_hostBridge) return false;
    _hostBridge->startLoginWithType(type);
    return true;
}

}  // namespace tide
