#include "platform/application/ToolkitApplication.h"
#include "platform/controls/AppWindow.h"
#include "platform/media/BitmapImage.h"
#include "platform/media/ResourceFolder.h"
#include "platform/media/SoundClip.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QWidget>
#include <QtEndian>
#include <gtest/gtest.h>

// The sounds and pictures that the build writes beside the executables.
namespace {

QString Resource(const QString& name) {
    return QCoreApplication::applicationDirPath() + u'/' + name;
}

} // namespace

TEST(ResourceFiles, SoundsAreShortCleanPcm) {
    for (const char* name : {"Bop.wav", "Whit.wav", "Zoum.wav", "Bip.wav", "Beep.wav"}) {
        SCOPED_TRACE(name);
        QFile f(Resource(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray w = f.readAll();
        ASSERT_GE(w.size(), 44);
        const auto u16 = [&](int at) { return qFromLittleEndian<quint16>(w.constData() + at); };
        const auto u32 = [&](int at) { return qFromLittleEndian<quint32>(w.constData() + at); };
        EXPECT_EQ(w.left(4), "RIFF");
        EXPECT_EQ(u32(4), quint32(w.size() - 8));
        EXPECT_EQ(w.mid(8, 8), "WAVEfmt ");
        EXPECT_EQ(u16(20), 1); // PCM
        EXPECT_EQ(u16(22), 1); // mono
        EXPECT_EQ(u32(24), 44100u);
        EXPECT_EQ(u16(34), 16);
        ASSERT_EQ(w.mid(36, 4), "data");
        const quint32 bytes = u32(40);
        ASSERT_EQ(bytes, quint32(w.size() - 44));
        const int n = int(bytes / 2);
        EXPECT_GT(n, 44100 / 20);
        EXPECT_LT(n, 44100); // under a second
        int peak = 0;
        for (int i = 0; i < n; ++i)
            peak = std::max(peak, std::abs(int(qint16(u16(44 + 2 * i)))));
        EXPECT_GT(peak, 3000);  // audible
        EXPECT_LT(peak, 32000); // not clipped
        // Starts and ends at silence, so no click.
        EXPECT_LT(std::abs(int(qint16(u16(44)))), 200);
        EXPECT_LT(std::abs(int(qint16(u16(44 + 2 * (n - 1))))), 200);
    }
}

TEST(ResourceFiles, PicturesAtThreeDensities) {
    struct Picture {
        const char* name;
        int w, h;
    } pictures[] = {{"IconApp_128", 128, 128}, {"Lumafor_Logo_Lm", 148, 22}, {"Lumafor_Logo_Dm", 148, 22}};
    for (const Picture& pic : pictures) {
        for (int k = 1; k <= 3; ++k) {
            const QString file =
                QString::fromLatin1(pic.name) + (k == 1 ? QString() : u"@%1x"_qs.arg(k)) + u".png"_qs;
            SCOPED_TRACE(file.toStdString());
            const QImage img(Resource(file));
            ASSERT_FALSE(img.isNull());
            EXPECT_EQ(img.size(), QSize(pic.w * k, pic.h * k));
            EXPECT_TRUE(img.hasAlphaChannel());
            EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0); // transparent corner
        }
    }
    // The dark logo is drawn for a dark background: its letters are lighter.
    const QImage light(Resource(u"Lumafor_Logo_Lm.png"_qs)), dark(Resource(u"Lumafor_Logo_Dm.png"_qs));
    auto meanGrey = [](const QImage& img) {
        double sum = 0, weight = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 30; x < img.width(); ++x) {
                const QRgb c = img.pixel(x, y);
                sum += qGray(c) * qAlpha(c);
                weight += qAlpha(c);
            }
        return weight > 0 ? sum / weight : -1.0;
    };
    EXPECT_LT(meanGrey(light), 110);
    EXPECT_GT(meanGrey(dark), 150);
    const QImage icon(Resource(u"IconApp_128.png"_qs));
    EXPECT_EQ(qAlpha(icon.pixel(64, 64)), 255);
}

// The files beside the executable win; a file that only the working folder
// holds is never taken, whatever its name.
TEST(ResourceFiles, FoundBesideTheProgramNeverInTheWorkingFolder) {
    const QString bin = QCoreApplication::applicationDirPath();
    EXPECT_EQ(platform::ResourceFile("Bop.wav"), bin + "/Bop.wav");
    testsupport::TempTree t;
    t.file("OnlyHere.wav", "RIFF");
    t.file("OnlyHere.png", "x");
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(t.path()));
    const QString sound = platform::ResourceFile("OnlyHere.wav");
    const bool picture = platform::BitmapImage::Resource("OnlyHere.png").IsNull();
    const auto clip = platform::SoundClip::Load("OnlyHere.wav");
    QDir::setCurrent(before);
    EXPECT_EQ(sound, bin + "/OnlyHere.wav");
    EXPECT_TRUE(picture);
    EXPECT_EQ(clip, nullptr);
}

// Every window shows the program's icon, and the desktop entry names the
// window class and icon that the program gives its windows, so that docks
// group them under the launcher.
TEST(ResourceFiles, WindowsCarryTheIconAndClassOfTheDesktopEntry) {
    platform::ToolkitApplication::NameWindows();
    QFile entry(RB_SOURCE_DIR "/resources/" +
                QString::fromLatin1(platform::ToolkitApplication::DesktopEntryName()) + ".desktop");
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(entry.readAll()).split('\n');
    EXPECT_TRUE(
        lines.contains("StartupWMClass=" + QString::fromLatin1(platform::ToolkitApplication::WindowClass())));
    EXPECT_TRUE(
        lines.contains("Icon=" + QString::fromLatin1(platform::ToolkitApplication::DesktopEntryName())));
    EXPECT_EQ(QCoreApplication::applicationName(), platform::ToolkitApplication::WindowClass());
    EXPECT_EQ(QGuiApplication::desktopFileName(), platform::ToolkitApplication::DesktopEntryName());

    platform::AppWindow w(platform::WindowKind::MovableModal);
    const QIcon icon = w.Widget()->windowIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_GE(icon.actualSize(QSize(256, 256)).width(), 128);
}

// Menus, docks and window lists ask for the icon at 16 to 256 pixels: the
// windows carry each of those sizes once, each drawn at its size, so that
// none is a blurred copy and the window's icon property holds no repeat.
TEST(ResourceFiles, WindowIconAtEachSizeOnce) {
    platform::ToolkitApplication::NameWindows();
    platform::AppWindow w(platform::WindowKind::MovableModal);
    const QList<QSize> sizes = w.Widget()->windowIcon().availableSizes();
    for (int px : {16, 24, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(px);
        EXPECT_EQ(sizes.count(QSize(px, px)), 1);
        const QImage drawn(Resource(u"Icon_%1x%1.png"_qs.arg(px)));
        EXPECT_EQ(drawn.size(), QSize(px, px));
    }
    for (const QSize& size : sizes)
        EXPECT_EQ(sizes.count(size), 1) << size.width();
}
