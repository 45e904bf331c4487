#include "calendar/controls/skipimage.h"
#include "common/testsupport.h"
#include "platform/link/linknames.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QThread>

// The real calendar in a real X server (Xvfb, no window manager), at scale 1
// and at scale 2, seen through a grab of the screen as a user would see it.

namespace {

QDBusMessage propertyCall(const QString &property)
{
    QDBusMessage call = QDBusMessage::createMethodCall(LinkNames::Service, LinkNames::ObjectPath,
                                                       QStringLiteral("org.freedesktop.DBus.Properties"),
                                                       QStringLiteral("Get"));
    call << LinkNames::Interface << property;
    return call;
}

QString caption()
{
    const QDBusMessage reply = QDBusConnection::sessionBus().call(propertyCall(LinkNames::CaptionProperty));
    if (reply.type() != QDBusMessage::ReplyMessage)
        return QString();
    return reply.arguments().value(0).value<QDBusVariant>().variant().toString();
}

// The mapped top-level window of that title, from the X server's own account.
QRect windowGeometry(const QString &title)
{
    QProcess info;
    info.start(QStringLiteral("xwininfo"), {QStringLiteral("-name"), title});
    if (!info.waitForFinished(5000))
        return QRect();
    const QString out = QString::fromLocal8Bit(info.readAllStandardOutput());
    if (!out.contains(QLatin1String("IsViewable")))
        return QRect();
    auto number = [&](const char *label) {
        const QRegularExpression re(QLatin1String(label) + QStringLiteral(":\\s+(-?\\d+)"));
        return re.match(out).captured(1).toInt();
    };
    return QRect(number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"), number("Height"));
}

// Where a picture appears, pixel for pixel, in a larger one; (-1, -1) when it does not.
QPoint find(const QImage &haystack, const QImage &needle)
{
    const QImage h = haystack.convertToFormat(QImage::Format_RGB32);
    const QImage n = needle.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y + n.height() <= h.height(); ++y) {
        for (int x = 0; x + n.width() <= h.width(); ++x) {
            if (h.copy(x, y, n.width(), n.height()) == n)
                return QPoint(x, y);
        }
    }
    return QPoint(-1, -1);
}

// The share of 2 x 2 blocks that are not one colour: none for a picture that is only magnified.
double fineDetail(const QImage &image)
{
    const QImage im = image.convertToFormat(QImage::Format_RGB32);
    int blocks = 0;
    int detailed = 0;
    for (int y = 0; y + 1 < im.height(); y += 2) {
        for (int x = 0; x + 1 < im.width(); x += 2) {
            ++blocks;
            const QRgb c = im.pixel(x, y);
            if (im.pixel(x + 1, y) != c || im.pixel(x, y + 1) != c || im.pixel(x + 1, y + 1) != c)
                ++detailed;
        }
    }
    return blocks ? double(detailed) / blocks : 0.0;
}

// An unpainted window is one colour.
bool uniform(const QImage &image)
{
    const QImage im = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < im.height(); ++y)
        for (int x = 0; x < im.width(); ++x)
            if (im.pixel(x, y) != im.pixel(0, 0))
                return false;
    return true;
}

struct Seen
{
    QRect geometry;
    QImage image;
    QString windowClass; // as xprop shows WM_CLASS
    QStringList iconSizes; // of _NET_WM_ICON, as xprop shows them ("16 x 16")
    bool qtSvgLoaded = false;
};

QStringList iconSizes(const QString &title)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-name"), title, QStringLiteral("_NET_WM_ICON")});
    xprop.waitForFinished(5000);
    static const QRegularExpression size(QStringLiteral("Icon \\((\\d+ x \\d+)\\)"));
    QStringList sizes;
    for (const auto &m : size.globalMatch(QString::fromLocal8Bit(xprop.readAllStandardOutput())))
        sizes << m.captured(1);
    return sizes;
}

bool mapsLibrary(qint64 pid, const QByteArray &name)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}

QString windowClass(const QString &title)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-name"), title, QStringLiteral("WM_CLASS")});
    xprop.waitForFinished(5000);
    return QString::fromLocal8Bit(xprop.readAllStandardOutput()).trimmed();
}

bool runTool(const QString &program, const QStringList &arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    return tool.waitForFinished(5000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

// The desktop's font resolution (Xft.dpi, the X resource desktops set for a
// high-resolution screen) for the programs started while it lives.
class ScreenDpi
{
public:
    explicit ScreenDpi(int dpi)
    {
        ok = runTool(QStringLiteral("xprop"),
                     {QStringLiteral("-root"), QStringLiteral("-f"), QStringLiteral("RESOURCE_MANAGER"),
                      QStringLiteral("8s"), QStringLiteral("-set"), QStringLiteral("RESOURCE_MANAGER"),
                      QStringLiteral("Xft.dpi:\t%1\n").arg(dpi)});
    }
    ~ScreenDpi()
    {
        runTool(QStringLiteral("xprop"),
                {QStringLiteral("-root"), QStringLiteral("-remove"), QStringLiteral("RESOURCE_MANAGER")});
    }
    bool ok = false;
};

// Runs a copy of the calendar at the scale factor, grabs its window, then closes it.
Seen showCalendar(const QByteArray &scale)
{
    Seen seen;
    QProcess calendar;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(scale));
    calendar.setProcessEnvironment(env);
    calendar.start(TestSupport::programPath(QStringLiteral("OrvClndr")), {});
    if (!calendar.waitForStarted(5000))
        return seen;
    QString title;
    TestSupport::waitFor(
        [&] {
            // The caption turns from the program's title to the date at the first display.
            title = caption();
            return !title.isEmpty() && title != QLatin1String("Orvan Calendar") && windowGeometry(title).isValid();
        },
        10000);
    // The window is painted once two grabs a moment apart agree (a busy machine
    // may take a while); the grab is of the screen, as a user sees it.
    seen.geometry = windowGeometry(title);
    auto grab = [&] {
        const QRect &g = seen.geometry;
        return QGuiApplication::primaryScreen()->grabWindow(0, g.x(), g.y(), g.width(), g.height()).toImage();
    };
    if (seen.geometry.isValid()) {
        QImage previous = grab();
        TestSupport::waitFor(
            [&] {
                QThread::msleep(150);
                const QImage now = grab();
                const bool settled = now == previous && !uniform(now);
                previous = now;
                return settled;
            },
            10000);
        seen.image = previous;
    }
    seen.windowClass = windowClass(title);
    TestSupport::waitFor([&] { return !(seen.iconSizes = iconSizes(title)).isEmpty(); }, 5000);
    seen.qtSvgLoaded = mapsLibrary(calendar.processId(), "libQt6Svg");
    QDBusMessage close = QDBusMessage::createMethodCall(LinkNames::Service, LinkNames::ObjectPath, LinkNames::Interface,
                                                        QStringLiteral("Close"));
    QDBusConnection::sessionBus().call(close);
    if (!calendar.waitForFinished(10000))
        calendar.kill();
    calendar.waitForFinished();
    return seen;
}

void keepScreenshot(const QImage &image, const char *name)
{
    const QByteArray dir = qgetenv("ORV_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        image.save(QDir(QString::fromLocal8Bit(dir)).filePath(QLatin1String(name)));
}

// The checks of a window seen at twice the resolution of the normal one.
void expectDrawnAtTwice(const Seen &normal, const Seen &doubled)
{
    ASSERT_FALSE(normal.image.isNull());
    ASSERT_FALSE(doubled.image.isNull());
    EXPECT_NEAR(doubled.geometry.width(), 2 * normal.geometry.width(), 2);
    EXPECT_NEAR(doubled.geometry.height(), 2 * normal.geometry.height(), 2);

    // Each skip picture at scale 2 is the picture drawn for that scale, pixel
    // for pixel, where the small one was: not the small one enlarged or blurred.
    for (const auto direction : {SkipImage::Back, SkipImage::Forward}) {
        const QImage small = SkipImage::picture(direction, false).toImage();
        const QImage large = SkipImage::picture(direction, false, 2.0).toImage();
        ASSERT_EQ(large.size(), small.size() * 2);
        ASSERT_FALSE(large.convertToFormat(QImage::Format_RGB32)
                     == small.scaled(small.size() * 2).convertToFormat(QImage::Format_RGB32));
        const QPoint at = find(normal.image, small);
        ASSERT_NE(at, QPoint(-1, -1)) << "the skip picture at scale 1";
        const QImage seenLarge = doubled.image.copy(QRect(at * 2, large.size()));
        EXPECT_TRUE(seenLarge.convertToFormat(QImage::Format_RGB32) == large.convertToFormat(QImage::Format_RGB32))
            << "the skip picture at scale 2, at " << at.x() * 2 << "," << at.y() * 2;
    }

    // Text and frames are drawn at the finer resolution too: an enlarged window
    // would have no 2 x 2 block of more than one colour.
    EXPECT_EQ(fineDetail(normal.image.scaled(normal.image.size() * 2)), 0.0);
    EXPECT_GT(fineDetail(doubled.image), 0.02);
}

} // namespace

TEST(HighDpi, ScaleFactorTwoOrTheDesktopAt192DpiDrawTheWindowAtTwiceTheSize)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    const Seen normal = showCalendar("1");
    const Seen scaled = showCalendar("2");
    keepScreenshot(normal.image, "screenshot.png");
    keepScreenshot(scaled.image, "screenshot-2x.png");
    {
        SCOPED_TRACE("QT_SCALE_FACTOR=2");
        expectDrawnAtTwice(normal, scaled);
    }

    // The lengths in twips stay in logical pixels: at 192 DPI the window is as
    // large as at scale factor 2, not four times the size.
    ScreenDpi dpi(192);
    ASSERT_TRUE(dpi.ok);
    const Seen highDpi = showCalendar("1");
    {
        SCOPED_TRACE("Xft.dpi 192");
        expectDrawnAtTwice(normal, highDpi);
        EXPECT_EQ(highDpi.geometry.size(), scaled.geometry.size());
    }
}

TEST(DesktopWindow, WindowClassMatchesTheDesktopEntry)
{
    // Task bars match WM_CLASS against the desktop entry's StartupWMClass.
    const Seen seen = showCalendar("1");
    EXPECT_EQ(seen.windowClass, QStringLiteral("WM_CLASS(STRING) = \"OrvClndr\", \"OrvClndr\""));
}

TEST(DesktopWindow, WindowIconComesInTheWindowManagersSizesWithoutQtSvg)
{
    // Title bars and task lists take 16, 32 and 48 pixels; PNG needs no image
    // plugin, so the start loads no Qt SVG for the icon.
    const Seen seen = showCalendar("1");
    EXPECT_EQ(seen.iconSizes,
              (QStringList{QStringLiteral("16 x 16"), QStringLiteral("32 x 32"), QStringLiteral("48 x 48")}));
    EXPECT_FALSE(seen.qtSvgLoaded) << "Qt SVG was loaded for the window's first screen";
}
