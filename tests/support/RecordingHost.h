// A host for tests: answers message boxes from a queue, records every box,
// beep, sleep and wait cursor, and pretends a screen size and a date.
#pragma once

#include "platform/Host.h"

#include <deque>
#include <vector>

namespace testing_support {

struct RecordedBox {
    QString text;
    QString caption;
    unsigned style;
};

class RecordingHost : public platform::Host {
public:
    RecordingHost() { platform::setHost(this); }
    ~RecordingHost() override { platform::setHost(nullptr); }

    // Answers for the next boxes, in order; once empty, every box answers IDOK.
    std::deque<int> answers;
    std::vector<RecordedBox> boxes;
    std::vector<unsigned> beeps;
    std::vector<unsigned> sleeps;
    std::vector<QString> opened;
    int waitDepth = 0;
    int waitCursorsShown = 0;
    QSize screen{1280, 1024};
    QDate date{2026, 12, 15};
    bool shellOpenResult = true;
    QString savePath; // the answer of the save dialog; empty: cancelled
    std::vector<QString> saveCaptions;
    QString openPath; // the answer of the open dialog; empty: cancelled
    std::vector<QString> openCaptions;

    int messageBox(QWidget *, const QString &text, const QString &caption,
                   unsigned style) override {
        boxes.push_back({text, caption, style});
        if (answers.empty()) return platform::IDOK;
        int a = answers.front();
        answers.pop_front();
        return a;
    }
    void beep(unsigned style) override { beeps.push_back(style); }
    void sleep(unsigned ms) override { sleeps.push_back(ms); }
    void beginWaitCursor() override { ++waitDepth; ++waitCursorsShown; }
    void endWaitCursor() override { --waitDepth; }
    QSize screenSize() override { return screen; }
    QDate today() override { return date; }
    bool shellOpen(const QString &path) override {
        opened.push_back(path);
        return shellOpenResult;
    }

    QString saveFileName(QWidget *, const QString &caption, const QString &) override {
        saveCaptions.push_back(caption);
        return savePath;
    }

    QString openFileName(QWidget *, const QString &caption) override {
        openCaptions.push_back(caption);
        return openPath;
    }

    void clear() {
        boxes.clear();
        beeps.clear();
        sleeps.clear();
        opened.clear();
    }
};

} // namespace testing_support
