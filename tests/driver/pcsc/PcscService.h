// The PC/SC service for the tests that go through it: the pcscd that runs,
// or one the test program starts (`pcscd -f`, stopped by its process id
// when the program ends) when none runs and it may; and vsmartcard's vpcd
// reader with its two slots. When neither is there the tests skip, saying why.
#pragma once

#include "driver/src/pcsc/PcscService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <csignal>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace pcsc_test {

class PcscService : public ::testing::Environment {
public:
    static PcscService *instance;

    void SetUp() override {
        instance = this;
        if (!runs()) start();
        if (!runs()) {
            if (m_why.empty()) m_why = "the PC/SC service does not run and could not be started";
            return;
        }
        findSlots();
    }
    void TearDown() override { stop(); }

    // Empty when the tests can run; else why not.
    const std::string &whyNot() const { return m_why; }
    const std::string &slot(int n) const { return m_slots[n]; }
    bool startedHere() const { return m_pid > 0; }

    static bool runs() {
        std::vector<vorlix::pcsc::ReaderState> readers;
        std::string why;
        return vorlix::pcsc::listReaders(readers, why) == vorlix::Status::Ok;
    }

    // Stops the pcscd this program started; Ok when it has ended.
    bool stop() {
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

    // Starts pcscd again after stop(); true once it answers.
    bool restart() {
        start();
        return runs() && (findSlots(), m_why.empty());
    }

private:
    void start() {
        const char *candidates[] = {"/usr/sbin/pcscd", "/usr/local/sbin/pcscd"};
        const char *program = nullptr;
        for (const char *c : candidates)
            if (::access(c, X_OK) == 0) program = c;
        if (!program) {
            m_why = "pcscd is not installed (tools/deps.sh installs it)";
            return;
        }
        if (::geteuid() != 0 && ::access("/run/pcscd", W_OK) != 0) {
            m_why = "pcscd does not run, and this user may not start one (it needs /run/pcscd)";
            return;
        }
        char *argv[] = {const_cast<char *>(program), const_cast<char *>("-f"), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        int e = posix_spawn(&pid, program, &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        if (e != 0) {
            m_why = std::string("pcscd could not be started: ") + std::strerror(e);
            return;
        }
        m_pid = pid;
        for (int i = 0; i < 100 && !runs(); ++i) {
            if (::waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
                m_pid = -1;
                m_why = "pcscd ended at once (another may hold its socket)";
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    void findSlots() {
        std::vector<vorlix::pcsc::ReaderState> readers;
        std::string why;
        vorlix::pcsc::listReaders(readers, why);
        std::vector<std::string> virtualSlots;
        for (const auto &r : readers)
            if (r.name.rfind("Virtual PCD", 0) == 0) virtualSlots.push_back(r.name);
        std::sort(virtualSlots.begin(), virtualSlots.end());
        if (virtualSlots.size() < 2) {
            m_why = "the PC/SC service has no vpcd reader with two slots (install vsmartcard-vpcd)";
            return;
        }
        m_why.clear();
        m_slots[0] = virtualSlots[0];
        m_slots[1] = virtualSlots[1];
    }

    pid_t m_pid = -1;
    std::string m_why;
    std::string m_slots[2];
};

inline PcscService *PcscService::instance = nullptr;

} // namespace pcsc_test
