// The PC/SC service for the tests that go through it: the pcscd that runs,
// or one the test program starts (`pcscd -f`, stopped by its process id
// when the program ends) when none runs and it may; and vsmartcard's vpcd
// reader with its two slots. When neither is there the tests skip, saying why.
#pragma once

#include "support/PcscDaemon.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pcsc_test {

class PcscService : public ::testing::Environment {
public:
    static PcscService *instance;

    void SetUp() override {
        instance = this;
        if (!runs()) m_why = m_daemon.Start();
        if (m_why.empty()) findSlots();
    }
    void TearDown() override { stop(); }

    // Empty when the tests can run; else why not.
    const std::string &whyNot() const { return m_why; }
    const std::string &slot(int n) const { return m_slots[n]; }
    bool startedHere() const { return m_daemon.Started(); }

    static bool runs() { return testing_support::PcscDaemon::Runs(); }

    // Stops the pcscd this program started; false when it started none.
    bool stop() { return m_daemon.Stop(); }

    // Starts pcscd again after stop(); true once it answers.
    bool restart() { return m_daemon.Start().empty() && findSlots(); }

private:
    bool findSlots() {
        const std::vector<std::string> found = testing_support::PcscDaemon::VpcdSlots();
        if (found.size() < 2) {
            m_why = testing_support::PcscDaemon::kNoVpcd;
            return false;
        }
        m_why.clear();
        m_slots[0] = found[0];
        m_slots[1] = found[1];
        return true;
    }

    testing_support::PcscDaemon m_daemon;
    std::string m_why;
    std::string m_slots[2];
};

inline PcscService *PcscService::instance = nullptr;

} // namespace pcsc_test
