#include "WindowFixture.h"

#include "WindowFrame.h"

#include <QCloseEvent>
#include <QPushButton>

namespace varmintix::testing {
namespace {

// A client that may refuse to close, as the game does while a failed save is shown.
class Client : public QWidget {
public:
    Client() {
        setWindowTitle(QStringLiteral("Varmintix"));
        setFixedSize(516, 506);
    }
    bool refuse = false;
    int asked = 0;

protected:
    void closeEvent(QCloseEvent* event) override {
        ++asked;
        event->setAccepted(!refuse);
    }
};

TEST(WindowFrame, HoldsItsClientUnderACaptionAtAFixedSizeWithOnlyACloseBox) {
    Client client;
    TWindowFrame frame(client);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    EXPECT_EQ(client.parentWidget(), &frame);
    EXPECT_EQ(client.pos(), QPoint(TWindowFrame::BorderWidth,
                                   TWindowFrame::BorderWidth + TWindowFrame::CaptionHeight));
    EXPECT_EQ(frame.size(), QSize(520, 530));
    EXPECT_EQ(frame.minimumSize(), frame.maximumSize()) << "it cannot be resized";
    EXPECT_TRUE(frame.windowFlags() & Qt::FramelessWindowHint) << "no frame of Qt's own";
    EXPECT_EQ(frame.windowTitle(), "Varmintix");
    const auto buttons = frame.findChildren<QAbstractButton*>();
    ASSERT_EQ(buttons.size(), 1) << "a close box and nothing else";
    EXPECT_EQ(buttons.front(), frame.CloseBox());
    EXPECT_TRUE(frame.CaptionRect().contains(frame.CloseBox()->geometry()));
    EXPECT_EQ(frame.CloseBox()->focusPolicy(), Qt::NoFocus);
}

TEST(WindowFrame, ADoubleClickOnTheCaptionChangesNothing) {
    Client client;
    TWindowFrame frame(client);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    QTest::mouseDClick(frame.windowHandle(), Qt::LeftButton, {}, frame.CaptionRect().center());
    EXPECT_EQ(frame.windowState(), Qt::WindowNoState);
    EXPECT_EQ(frame.size(), QSize(520, 530));
}

TEST(WindowFrame, TheCloseBoxClosesOnlyWhenTheClientAgrees) {
    Client client;
    client.refuse = true;
    TWindowFrame frame(client);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    frame.CloseBox()->click();
    EXPECT_EQ(client.asked, 1);
    EXPECT_TRUE(frame.isVisible()) << "the client refused";
    client.refuse = false;
    frame.CloseBox()->click();
    EXPECT_EQ(client.asked, 2);
    EXPECT_FALSE(frame.isVisible());
}

TEST(WindowFrame, HandsItsClientBackWhenItGoes) {
    Client client;
    {
        TWindowFrame frame(client);
        frame.show();
    }
    EXPECT_EQ(client.parentWidget(), nullptr);
}

// The game closes its window itself once the box of a failed save has been closed; in a frame,
// that closes the frame.
TEST(WindowFrame, TheGameWindowClosesItsFrameAfterAFailedSave) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    FakeClock clock{5'000'000};
    ScriptedRandom random;
    FakePump pump{clock};
    RecordingCueOutput sound;
    WindowSetup setup;
    const QString path = folder.filePath(QStringLiteral("varmintix.ini"));
    setup.profile = IniFile::At(path);
    TVorlanDogWindow game({clock, random, pump, sound}, setup);
    game.Timer1->stop();
    TWindowFrame frame(game);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    // A folder where the file should be: the save fails.
    ASSERT_TRUE(QDir().mkpath(path));
    BoxCloser closer(game.Guard());
    frame.CloseBox()->click();
    ASSERT_TRUE(closer.WaitForBoxes(1));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !frame.isVisible(); }, 5000));
}

} // namespace
} // namespace varmintix::testing
