// The yardstick for Tolvane's cold start: a bare Qt main window with a menu
// bar, a row of labels, a splitter with two panes and as many widgets in all
// as Tolvane's main window has, shown maximized; it quits after its first
// paint, as Tolvane does with TOLVANE_EXIT_AFTER_SHOW=1.
//   coldstart_bare <number of widgets>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>

namespace {
class QuitOnFirstPaint : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Paint && !m_quitting) {
            m_quitting = true;
            QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_quitting = false;
};

int CountWidgets(const QWidget &window) { return int(window.findChildren<QWidget *>().size()) + 1; }
} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    const int wanted = argc > 1 ? std::atoi(argv[1]) : 40;
    QFont font = QApplication::font();
    font.setPointSize(9);
    font.setFamilies({font.family(), QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC")});
    QApplication::setFont(font);

    QMainWindow window;
    for (const char *title : {"文件(&F)", "选择操作卡(&I)", "设置(&P)", "帮助(&H)"})
        window.menuBar()->addMenu(QString::fromUtf8(title))->addAction(QStringLiteral("..."));
    auto *client = new QWidget(&window);
    auto *column = new QVBoxLayout(client);
    auto *row = new QHBoxLayout;
    column->addLayout(row);
    auto *splitter = new QSplitter(Qt::Vertical, client);
    auto *upper = new QWidget(splitter);
    splitter->addWidget(upper);
    splitter->addWidget(new QPlainTextEdit(splitter));
    column->addWidget(splitter, 1);
    window.setCentralWidget(client);
    for (int i = 0; CountWidgets(window) < wanted; ++i)
        row->addWidget(new QLabel(i % 2 ? QStringLiteral("端口:") : QStringLiteral("COM1"), client));

    window.installEventFilter(new QuitOnFirstPaint(&window));
    if (const QScreen *screen = QGuiApplication::primaryScreen()) window.setGeometry(screen->availableGeometry());
    window.showMaximized();
    const int rc = app.exec();
    std::fprintf(stderr, "widgets: %d\n", CountWidgets(window));
    return rc;
}
