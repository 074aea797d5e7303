// The PC/SC service for the tests that go through it: whether pcscd
// answers, vpcd's slots among its readers, and a pcscd of the test
// program's own (`pcscd -f`), started when none runs and the user may, and
// stopped by its process id only.
#pragma once

#include <winscard.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace testing_support {

class PcscDaemon {
public:
    static bool Runs() {
        SCARDCONTEXT context = 0;
        if (SCardEstablishContext(SCARD_SCOPE_SYSTEM, nullptr, nullptr, &context) != SCARD_S_SUCCESS) return false;
        SCardReleaseContext(context);
        return true;
    }

    // The names of the readers the service knows; empty when none or no service.
    static std::vector<std::string> ReaderNames() {
        std::vector<std::string> names;
        SCARDCONTEXT context = 0;
        if (SCardEstablishContext(SCARD_SCOPE_SYSTEM, nullptr, nullptr, &context) != SCARD_S_SUCCESS) return names;
        DWORD size = 0;
        if (SCardListReaders(context, nullptr, nullptr, &size) == SCARD_S_SUCCESS && size > 0) {
            std::string all(size, '\0');
            if (SCardListReaders(context, nullptr, all.data(), &size) == SCARD_S_SUCCESS)
                for (const char *p = all.c_str(); *p; p += std::strlen(p) + 1) names.emplace_back(p);
        }
        SCardReleaseContext(context);
        return names;
    }

    // vpcd's first two slots, in order; fewer when the service lists fewer
    // (it may list them a moment after it starts).
    static std::vector<std::string> VpcdSlots() {
        std::vector<std::string> found;
        for (int attempt = 0; attempt < 40 && found.size() < 2; ++attempt) {
            if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
            found.clear();
            for (const std::string &name : ReaderNames())
                if (name.rfind("Virtual PCD", 0) == 0) found.push_back(name);
        }
        std::sort(found.begin(), found.end());
        if (found.size() > 2) found.resize(2);
        return found;
    }
    static constexpr const char *kNoVpcd =
        "the PC/SC service has no vpcd reader with two slots (install vsmartcard-vpcd)";

    // Whether the reader shows a card (or none), within a few seconds.
    static bool ReaderShows(const std::string &name, bool card) {
        for (int i = 0; i < 80; ++i) {
            SCARDCONTEXT context = 0;
            if (SCardEstablishContext(SCARD_SCOPE_SYSTEM, nullptr, nullptr, &context) == SCARD_S_SUCCESS) {
                SCARD_READERSTATE state{};
                state.szReader = name.c_str();
                state.dwCurrentState = SCARD_STATE_UNAWARE;
                const bool known = SCardGetStatusChange(context, 0, &state, 1) == SCARD_S_SUCCESS;
                SCardReleaseContext(context);
                if (known && ((state.dwEventState & SCARD_STATE_PRESENT) != 0) == card) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

    // Starts pcscd; empty once it answers, else why not.
    std::string Start() {
        const char *program = nullptr;
        for (const char *candidate : {"/usr/sbin/pcscd", "/usr/local/sbin/pcscd"})
            if (::access(candidate, X_OK) == 0) program = candidate;
        if (!program) return "pcscd is not installed (tools/deps.sh installs it)";
        if (::geteuid() != 0 && ::access("/run/pcscd", W_OK) != 0)
            return "pcscd does not run, and this user may not start one (it needs /run/pcscd)";
        char *argv[] = {const_cast<char *>(program), const_cast<char *>("-f"), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        const int e = posix_spawn(&pid, program, &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        if (e != 0) return std::string("pcscd could not be started: ") + std::strerror(e);
        m_pid = pid;
        for (int i = 0; i < 100 && !Runs(); ++i) {
            if (::waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
                m_pid = -1;
                return "pcscd ended at once (another may hold its socket)";
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return Runs() ? std::string() : "the PC/SC service does not run and could not be started";
    }

    // Stops the pcscd this program started; false when it started none.
    bool Stop() {
        if (m_pid <= 0) return false;
        ::kill(m_pid, SIGTERM);
        for (int i = 0; i < 100; ++i) {
            if (::waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
                m_pid = -1;
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
        return true;
    }

    bool Started() const { return m_pid > 0; }

private:
    pid_t m_pid = -1;
};

} // namespace testing_support
