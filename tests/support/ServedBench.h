// Programs on the driver library reaching served virtual cards through the
// PC/SC service, with no hardware: the pcscd that runs, or one started here
// (`pcscd -f`, stopped by its process id when the program ends) when none
// runs; the two slots of vsmartcard's vpcd reader; a bench in a temporary
// folder, every card on the shelf; and `vorlix-bench serve` presenting the
// card laid in the field at the first slot (35963) and the one in the contact
// slot at the second (35964). All of it once per test program; when any of
// it is impossible the tests skip, saying why. A test lays the card it needs
// (Lay) and takes it off again (TakeOff); the serving programs follow.
//
// Only a pcscd this program started is ever stopped (StopService).
#pragma once

#include "support/PcscDaemon.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testing_support {

class ServedBench : public ::testing::Environment {
public:
    static ServedBench *&Instance() {
        static ServedBench *instance = nullptr;
        return instance;
    }

    void SetUp() override {
        Instance() = this;
        m_binDir = qEnvironmentVariable("TOLVANE_BIN_DIR");
        if (m_binDir.isEmpty()) {
            m_why = "TOLVANE_BIN_DIR does not name the folder of vorlix-bench";
            return;
        }
        if (!m_dir.isValid()) {
            m_why = "no temporary folder for the bench";
            return;
        }
        if (!PcscDaemon::Runs()) m_why = m_pcscd.Start();
        if (!m_why.empty() || !FindSlots()) return;
        if (!PcscDaemon::ReaderShows(m_slots[0], false) || !PcscDaemon::ReaderShows(m_slots[1], false)) {
            m_why = "vpcd's slots hold a card of another program";
            return;
        }
        qputenv("VORLIX_BENCH", QFile::encodeName(BenchPath()));
        // A fresh bench (the demo set), every card on the shelf.
        bool made = false;
        Tool({"remove", "demo-1k"}, &made);
        if (!made) {
            m_why = "vorlix-bench could not make the bench: " + m_toolError;
            return;
        }
        StartServing();
    }

    void TearDown() override {
        StopServing();
        StopService();
    }

    // Empty when the tests can run; else why not.
    const std::string &WhyNot() const { return m_why; }
    const std::string &FieldSlot() const { return m_slots[0]; }
    const std::string &ContactSlot() const { return m_slots[1]; }
    QString BenchPath() const { return m_dir.filePath("bench.db"); }
    bool StartedService() const { return m_pcscd.Started(); }

    // Runs vorlix-bench on the bench; its output, or why it failed (ok false).
    QString Tool(const QStringList &args, bool *ok = nullptr) {
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VORLIX_BENCH", BenchPath());
        tool.setProcessEnvironment(env);
        tool.start(m_binDir + "/vorlix-bench", args);
        const bool done = tool.waitForFinished(10000) && tool.exitStatus() == QProcess::NormalExit &&
                          tool.exitCode() == 0;
        if (ok) *ok = done;
        m_toolError = args.join(' ').toStdString() + ": " + tool.readAllStandardError().toStdString();
        return QString::fromUtf8(tool.readAllStandardOutput());
    }

    // Lays the card in the field or the contact slot; true once its slot shows it.
    bool Lay(const QString &card, const QString &place) {
        bool ok = false;
        Tool({"place", card, place}, &ok);
        return ok && PcscDaemon::ReaderShows(place == "contact" ? m_slots[1] : m_slots[0], true);
    }
    // Puts the card back on the shelf; true once its slot shows no card.
    bool TakeOff(const QString &card, const QString &place) {
        bool ok = false;
        Tool({"remove", card}, &ok);
        return ok && PcscDaemon::ReaderShows(place == "contact" ? m_slots[1] : m_slots[0], false);
    }

    // One block (or page) of a card as the bench file holds it, in hex: the
    // line of `vorlix-bench show` that ends in its number and its bytes;
    // empty when there is none.
    QString BenchBlock(const QString &card, int block) {
        const QStringList lines = Tool({"show", card}).split('\n');
        for (const QString &line : lines) {
            const QStringList words = line.split(' ', Qt::SkipEmptyParts);
            if (words.size() >= 2 && words.size() <= 3 && words[words.size() - 2] == QString::number(block))
                return words.back();
        }
        return {};
    }

    // Stops the pcscd this program started; false when it started none.
    bool StopService() { return m_pcscd.Stop(); }

    // Starts pcscd again after StopService; true once both slots are back.
    bool RestartService() { return m_pcscd.Start().empty() && FindSlots(); }

private:
    bool FindSlots() {
        const std::vector<std::string> found = PcscDaemon::VpcdSlots();
        if (found.size() < 2) {
            m_why = PcscDaemon::kNoVpcd;
            return false;
        }
        m_slots[0] = found[0];
        m_slots[1] = found[1];
        return true;
    }

    void StartServing() {
        const struct {
            const char *place, *vpcd;
        } servers[] = {{"field", "127.0.0.1:35963"}, {"contact", "127.0.0.1:35964"}};
        for (const auto &s : servers) {
            auto *server = new QProcess;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("VORLIX_BENCH", BenchPath());
            server->setProcessEnvironment(env);
            // Its log goes to a file, so that it never waits on a full pipe.
            server->setStandardOutputFile(m_dir.filePath(QString("serve-%1.log").arg(s.place)));
            server->setStandardErrorFile(m_dir.filePath(QString("serve-%1.err").arg(s.place)));
            server->start(m_binDir + "/vorlix-bench", {"serve", s.place, "--vpcd", s.vpcd});
            m_servers.push_back(server);
            if (!server->waitForStarted(5000)) {
                m_why = std::string("vorlix-bench serve ") + s.place + " did not start";
                return;
            }
        }
    }

    void StopServing() {
        for (QProcess *server : m_servers) {
            if (server->state() != QProcess::NotRunning) {
                server->terminate(); // SIGTERM to its own process id
                if (!server->waitForFinished(5000)) {
                    server->kill();
                    server->waitForFinished(2000);
                }
            }
            delete server;
        }
        m_servers.clear();
    }

    QString m_binDir;
    QTemporaryDir m_dir;
    PcscDaemon m_pcscd;
    std::string m_why;
    std::string m_toolError;
    std::string m_slots[2];
    std::vector<QProcess *> m_servers;
};

} // namespace testing_support
