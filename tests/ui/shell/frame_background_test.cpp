// The background pictures: loading from SL_Paper.rcc beside the executable
// (with and without the file), tiling, and the background dialog.
#include "app/Settings.h"
#include "support/TestContext.h"
#include "platform/Paths.h"
#include "ui/settings/T153_BackgroundIds.h"
#include "ui/settings/CBackgroundDlg.h"
#include "ui/shell/Background.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

QString BuiltPictures() { return qEnvironmentVariable("TOLVANE_BIN_DIR") + QStringLiteral("/SL_Paper.rcc"); }

class BackgroundTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_withPictures.isValid() && m_without.isValid());
        ASSERT_TRUE(QFile::exists(BuiltPictures())) << BuiltPictures().toStdString();
        ASSERT_TRUE(QFile::copy(BuiltPictures(), m_withPictures.filePath("SL_Paper.rcc")));
        platform::SetExecutableDirForTesting(m_withPictures.path());
    }
    void TearDown() override { platform::SetExecutableDirForTesting(QString()); }

    QTemporaryDir m_withPictures;
    QTemporaryDir m_without;
};

double MeanLightness(const QImage &image) {
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) sum += QColor(image.pixel(x, y)).lightness();
    return sum / (image.width() * image.height());
}

} // namespace

TEST_F(BackgroundTest, EveryPictureIsLightAndEachIsItsOwn) {
    QImage previous;
    for (int index = 0; index < kBackgroundCount; ++index) {
        const QPixmap picture = LoadBackgroundPicture(index);
        ASSERT_FALSE(picture.isNull()) << index;
        EXPECT_EQ(picture.size(), QSize(128, 128));
        const QImage image = picture.toImage();
        EXPECT_GT(MeanLightness(image), 215.0) << index; // the panels' texts stay readable
        EXPECT_NE(image, previous) << index;
        previous = image;
    }
}

TEST_F(BackgroundTest, IndexOutsideTheLibraryGivesNoPicture) {
    for (int index : {-1, 32, 33, 1000}) EXPECT_TRUE(LoadBackgroundPicture(index).isNull()) << index;
}

TEST_F(BackgroundTest, MissingLibraryGivesNoPictureAndTheLibraryIsFoundAgainWhenBack) {
    platform::SetExecutableDirForTesting(m_without.path());
    EXPECT_TRUE(LoadBackgroundPicture(0).isNull());
    platform::SetExecutableDirForTesting(m_withPictures.path());
    EXPECT_FALSE(LoadBackgroundPicture(0).isNull());
    // A library that appears in a folder is found at the next load.
    platform::SetExecutableDirForTesting(m_without.path());
    EXPECT_TRUE(LoadBackgroundPicture(3).isNull());
    ASSERT_TRUE(QFile::copy(BuiltPictures(), m_without.filePath("SL_Paper.rcc")));
    EXPECT_FALSE(LoadBackgroundPicture(3).isNull());
}

TEST_F(BackgroundTest, CorruptLibraryGivesNoPicture) {
    QFile corrupt(m_without.filePath("SL_Paper.rcc"));
    ASSERT_TRUE(corrupt.open(QIODevice::WriteOnly));
    corrupt.write("not a resource file at all");
    corrupt.close();
    platform::SetExecutableDirForTesting(m_without.path());
    EXPECT_TRUE(LoadBackgroundPicture(0).isNull());
}

TEST(TileBackground, TilesFromTheTopLeftCornerOverTheWholeRectangle) {
    QImage tile(10, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x) tile.setPixel(x, y, qRgb(x * 20, y * 30, 7));
    QImage canvas(35, 20, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    QPainter painter(&canvas);
    EXPECT_TRUE(TileBackground(painter, canvas.rect(), QPixmap::fromImage(tile)));
    painter.end();
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            ASSERT_EQ(canvas.pixel(x, y), tile.pixel(x % 10, y % 8)) << x << "," << y;
}

TEST(TileBackground, NoPicturePaintsNothing) {
    QImage canvas(20, 20, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    QPainter painter(&canvas);
    EXPECT_FALSE(TileBackground(painter, canvas.rect(), QPixmap()));
    painter.end();
    EXPECT_EQ(canvas.pixel(10, 10), qRgb(0, 0, 0));
}

TEST_F(BackgroundTest, DialogListsThe32PicturesAndSelectsTheCurrentOne) {
    CBackgroundDlg dlg(testing_support::TestContext(), 6);
    auto *list = dlg.Item<QListWidget>(CBackgroundDlg::kPictureList);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 32);
    EXPECT_EQ(list->item(0)->text(), "背景 01");
    EXPECT_EQ(list->item(8)->text(), "背景 09");
    EXPECT_EQ(list->item(9)->text(), "背景 10");
    EXPECT_EQ(list->item(31)->text(), "背景 32");
    EXPECT_EQ(list->currentRow(), 6);
    EXPECT_EQ(dlg.windowTitle(), "选择背景");
    EXPECT_EQ(dlg.Preview().toImage(), LoadBackgroundPicture(6).toImage());
    EXPECT_EQ(dlg.Item<QPushButton>(ids::background::kOk)->text(), "确定");
    EXPECT_EQ(dlg.Item<QPushButton>(ids::background::kCancel)->text(), "取消");
}

TEST_F(BackgroundTest, DialogPreviewTilesTheSelectedPictureInsideTheFrame) {
    CBackgroundDlg dlg(testing_support::TestContext(), 0);
    dlg.Item<QListWidget>(CBackgroundDlg::kPictureList)->setCurrentRow(12);
    EXPECT_EQ(dlg.SelectedIndex(), 12);
    dlg.show();
    QApplication::processEvents();
    const QImage shot = dlg.grab().toImage();
    const QImage picture = LoadBackgroundPicture(12).toImage();
    const QRect area = dlg.PreviewArea();
    ASSERT_GT(area.width(), 130); // wide enough to hold a second tile
    for (QPoint offset : {QPoint(0, 0), QPoint(5, 7), QPoint(128 + 3, 2)})
        EXPECT_EQ(shot.pixel(area.topLeft() + offset), picture.pixel(offset.x() % 128, offset.y() % 128));
}

TEST_F(BackgroundTest, DialogWithoutThePicturesStillLetsAnIndexBeChosen) {
    platform::SetExecutableDirForTesting(m_without.path());
    CBackgroundDlg dlg(testing_support::TestContext(), 0);
    EXPECT_TRUE(dlg.Preview().isNull());
    dlg.Item<QListWidget>(CBackgroundDlg::kPictureList)->setCurrentRow(20);
    EXPECT_EQ(dlg.SelectedIndex(), 20);
}

// Choose runs the dialog modally: browse to another picture, then press a button.
TEST_F(BackgroundTest, ChooseGivesTheIndexOnOkAndNothingOnCancel) {
    for (int button : {1, 2}) {
        QTimer::singleShot(0, [button] {
            auto *dlg = qobject_cast<CBackgroundDlg *>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            dlg->Item<QListWidget>(CBackgroundDlg::kPictureList)->setCurrentRow(17);
            dlg->Item<QPushButton>(button)->click();
        });
        const std::optional<int> chosen = CBackgroundDlg::Choose(testing_support::TestContext(), nullptr, 3);
        EXPECT_EQ(chosen, button == 1 ? std::optional<int>(17) : std::nullopt) << button;
    }
}
