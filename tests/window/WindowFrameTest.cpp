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

TEST(WindowFrame, HoldsItsClientUnderACaptionWithOnlyACloseBox) {
    Client client;
    TWindowFrame frame(client);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    EXPECT_EQ(client.parentWidget(), &frame);
    EXPECT_EQ(client.pos(), QPoint(TWindowFrame::BorderWidth,
                                   TWindowFrame::BorderWidth + TWindowFrame::CaptionHeight));
    EXPECT_EQ(frame.size(), QSize(520, 530));
    EXPECT_TRUE(frame.windowFlags() & Qt::FramelessWindowHint) << "no frame of Qt's own";
    EXPECT_EQ(frame.windowTitle(), "Varmintix");
    const auto buttons = frame.findChildren<QAbstractButton*>();
    ASSERT_EQ(buttons.size(), 1) << "a close box and nothing else";
    EXPECT_EQ(buttons.front(), frame.CloseBox());
    EXPECT_TRUE(frame.CaptionRect().contains(frame.CloseBox()->geometry()));
    EXPECT_EQ(frame.CloseBox()->focusPolicy(), Qt::NoFocus);
}

// A compositor may give the frame any size (maximised, full screen, tiled): the game is never
// stretched, only placed, centred in the room under the caption to an even number of pixels,
// or at its top-left corner when there is too little room.
TEST(WindowFrame, GivenAnySizeItKeepsItsClientAtItsOwnSizeCentredUnderTheCaption) {
    struct Case {
        QSize frame;
        QPoint client;
    };
    const Case cases[] = {
        {{520, 530}, {2, 22}},     // its own size
        {{1024, 736}, {254, 124}}, // maximised under weston's panel: 504 and 206 to spare
        {{1024, 768}, {254, 140}}, // full screen: 504 and 238, an even 118 above
        {{1026, 738}, {254, 126}}, // 506 and 208: margins of 253 and 104, and 252 for even
        {{523, 533}, {2, 22}},     // too little to spare to centre in
        {{700, 530}, {92, 22}},    // wider only
        {{400, 300}, {2, 22}},     // too small: the playfield's corner stays in sight
    };
    Client client;
    TWindowFrame frame(client);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.frame.width() << " x " << c.frame.height());
        frame.resize(c.frame);
        EXPECT_EQ(frame.size(), c.frame);
        EXPECT_EQ(client.geometry(), QRect(c.client, QSize(516, 506)));
        const QRect caption = frame.CaptionRect();
        EXPECT_EQ(caption.width(), c.frame.width() - 4) << "the caption spans the frame";
        EXPECT_EQ(frame.CloseBox()->geometry().right(), caption.right() - 2);
        EXPECT_TRUE(caption.contains(frame.CloseBox()->geometry()));
    }
}

// The game in a frame of any size shows the very pixels it shows in its own, its focus frame's
// dots included, at 1x and again at a scale of 2.
TEST_F(AtScreenScale, TheGameInAFrameOfAnySizeShowsTheSamePixels) {
    const int scale = ExpectedScale();
    TWindowFrame frame(*window);
    frame.show();
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    ASSERT_TRUE(window->Scores->hasFocus()) << "no focus frame to compare";
    const auto game = [&] {
        return frame.grab()
            .toImage()
            .convertToFormat(QImage::Format_RGB32)
            .copy(QRect(window->pos() * scale, window->size() * scale));
    };
    const QImage own = game();
    for (const QSize size : {QSize(1024, 736), QSize(1024, 768), QSize(1025, 737), QSize(523, 531),
                             QSize(522, 532), QSize(520, 532)}) {
        SCOPED_TRACE(::testing::Message() << size.width() << " x " << size.height());
        frame.resize(size);
        EXPECT_EQ(game(), own);
    }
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
