// Writes the program's sounds and pictures into the folder given as argument.
// Everything is made here: sounds are synthesised, pictures drawn with
// QPainter (no font is needed, the logo's letters are our own strokes).
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

constexpr int kRate = 44100;

// ---------------------------------------------------------------- sounds

// 16-bit PCM, mono, 44.1 kHz.
bool WriteWav(const QString& path, const std::vector<double>& samples) {
    QByteArray data;
    data.reserve(int(samples.size() * 2));
    for (double s : samples) {
        const int v = int(std::lround(std::clamp(s, -1.0, 1.0) * 32767.0));
        data.append(char(v & 0xff));
        data.append(char((v >> 8) & 0xff));
    }
    auto u32 = [](quint32 v) {
        QByteArray b(4, 0);
        for (int i = 0; i < 4; ++i)
            b[i] = char((v >> (8 * i)) & 0xff);
        return b;
    };
    auto u16 = [](quint16 v) {
        QByteArray b(2, 0);
        b[0] = char(v & 0xff);
        b[1] = char(v >> 8);
        return b;
    };
    QByteArray wav = "RIFF" + u32(36 + quint32(data.size())) + "WAVE";
    wav += "fmt " + u32(16) + u16(1) + u16(1) + u32(kRate) + u32(kRate * 2) + u16(2) + u16(16);
    wav += "data" + u32(quint32(data.size())) + data;
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(wav) == wav.size() && f.flush();
}

// Short linear fades at both ends so that no sound starts or stops with a click.
void Fade(std::vector<double>& s, double inSec, double outSec) {
    const size_t in = size_t(inSec * kRate), out = size_t(outSec * kRate);
    for (size_t i = 0; i < in && i < s.size(); ++i)
        s[i] *= double(i) / double(in);
    for (size_t i = 0; i < out && i < s.size(); ++i)
        s[s.size() - 1 - i] *= double(i) / double(out);
}

// A tone whose frequency and loudness follow the given curves (t in seconds).
std::vector<double> Tone(double seconds, const std::function<double(double)>& freq,
                         const std::function<double(double)>& amp, double overtone = 0.0) {
    std::vector<double> s(size_t(seconds * kRate));
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / kRate;
        phase += 2 * M_PI * freq(t) / kRate;
        s[i] = amp(t) * (std::sin(phase) + overtone * std::sin(2 * phase)) / (1 + overtone);
    }
    return s;
}

// A soft pop: a quick downward drop of pitch that dies away.
std::vector<double> Bop() {
    auto s = Tone(
        0.14, [](double t) { return 260 + 640 * std::exp(-t * 45); },
        [](double t) { return 0.55 * std::exp(-t * 28); }, 0.25);
    Fade(s, 0.002, 0.02);
    return s;
}

// A short rising whistle.
std::vector<double> Whit() {
    const double len = 0.22;
    auto s = Tone(
        len,
        [len](double t) { return 1100 + 1700 * std::pow(t / len, 1.6) + 18 * std::sin(t * 2 * M_PI * 28); },
        [len](double t) { return 0.38 * std::sin(M_PI * t / len); });
    Fade(s, 0.004, 0.01);
    return s;
}

// A whoosh: noise through a band-pass whose centre sweeps up then down.
std::vector<double> Zoum() {
    const double len = 0.5;
    std::vector<double> s(size_t(len * kRate));
    quint32 seed = 0x2545F491u;
    double low = 0, band = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / kRate, x = t / len;
        seed = seed * 1664525u + 1013904223u;
        const double noise = double(seed >> 8) / double(1u << 24) * 2 - 1;
        const double centre = 250 + 2600 * std::sin(M_PI * std::pow(x, 0.8));
        const double f = 2 * std::sin(M_PI * centre / kRate), q = 0.22;
        // State-variable filter.
        low += f * band;
        const double high = noise - low - q * band;
        band += f * high;
        s[i] = band * 0.55 * std::pow(std::sin(M_PI * x), 1.5);
    }
    Fade(s, 0.01, 0.03);
    return s;
}

// A clean short beep.
std::vector<double> Bip() {
    auto s = Tone(
        0.09, [](double) { return 1320.0; }, [](double) { return 0.35; }, 0.15);
    Fade(s, 0.004, 0.015);
    return s;
}

// The system beep: two quick notes, lower and rounder than Bip.
std::vector<double> Beep() {
    auto s = Tone(
        0.16, [](double t) { return t < 0.07 ? 880.0 : 660.0; },
        [](double t) { return t < 0.07 ? 0.4 : 0.4 * std::exp(-(t - 0.07) * 12); }, 0.3);
    Fade(s, 0.004, 0.02);
    return s;
}

// ---------------------------------------------------------------- pictures

using Painter = std::function<void(QPainter&)>;

// Writes a drawing of w x h points, k pixels a point.
bool WritePicture(const QString& file, int w, int h, double k, const Painter& paint) {
    QImage img(qRound(w * k), qRound(h * k), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(k, k);
        paint(p);
    }
    return img.save(file, "PNG");
}

// Writes name.png, name@2x.png and name@3x.png of a drawing of w x h points.
bool WritePictures(const QString& folder, const QString& name, int w, int h, const Painter& paint) {
    for (int k = 1; k <= 3; ++k) {
        const QString file = folder + u'/' + name +
                             (k == 1 ? QString() : u'@' + QString::number(k) + QStringLiteral("x")) +
                             QStringLiteral(".png");
        if (!WritePicture(file, w, h, k, paint)) return false;
    }
    return true;
}

// The program's icon: a sheet of paper with lines of text on a blue-green
// tile, and a pencil writing a new name.
void DrawIcon(QPainter& p) {
    // Tile.
    QLinearGradient bg(0, 8, 0, 120);
    bg.setColorAt(0, QColor(0x2f, 0x6f, 0xb5));
    bg.setColorAt(1, QColor(0x1f, 0x9e, 0x98));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawRoundedRect(QRectF(9, 11, 112, 112), 25, 25);
    p.setBrush(bg);
    p.drawRoundedRect(QRectF(8, 8, 112, 112), 25, 25);

    // Sheet with a folded corner.
    const QRectF sheet(30, 22, 56, 78);
    const double fold = 15;
    QPainterPath page;
    page.moveTo(sheet.left(), sheet.top());
    page.lineTo(sheet.right() - fold, sheet.top());
    page.lineTo(sheet.right(), sheet.top() + fold);
    page.lineTo(sheet.right(), sheet.bottom());
    page.lineTo(sheet.left(), sheet.bottom());
    page.closeSubpath();
    p.setBrush(QColor(0, 0, 0, 45));
    p.drawPath(page.translated(2, 3));
    p.setBrush(QColor(0xfb, 0xfb, 0xf8));
    p.drawPath(page);
    QPainterPath corner;
    corner.moveTo(sheet.right() - fold, sheet.top());
    corner.lineTo(sheet.right() - fold, sheet.top() + fold);
    corner.lineTo(sheet.right(), sheet.top() + fold);
    corner.closeSubpath();
    p.setBrush(QColor(0xd5, 0xdd, 0xe3));
    p.drawPath(corner);

    // Lines of text; the first one, the name, stands out.
    p.setPen(QPen(QColor(0xf0, 0x8a, 0x24), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(38, 45), QPointF(66, 45));
    p.setPen(QPen(QColor(0xb4, 0xc0, 0xca), 3.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(38, 58), QPointF(76, 58));
    p.drawLine(QPointF(38, 68), QPointF(72, 68));
    p.drawLine(QPointF(38, 78), QPointF(62, 78));

    // Pencil, its point at the name's end.
    p.save();
    p.translate(69, 47);
    p.rotate(-42);
    p.translate(0, -6);
    const double cone = 12, body = 38, ferrule = 42, end = 48;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 50));
    p.drawRoundedRect(QRectF(cone, 3.5, end - cone + 1, 12), 2, 2);
    QPainterPath wood;
    wood.moveTo(0, 6);
    wood.lineTo(cone, 0);
    wood.lineTo(cone, 12);
    wood.closeSubpath();
    p.setBrush(QColor(0xf1, 0xd7, 0xae));
    p.drawPath(wood);
    QPainterPath lead;
    lead.moveTo(0, 6);
    lead.lineTo(4.5, 4.05);
    lead.lineTo(4.5, 7.95);
    lead.closeSubpath();
    p.setBrush(QColor(0x3a, 0x3f, 0x47));
    p.drawPath(lead);
    QLinearGradient shade(0, 0, 0, 12);
    shade.setColorAt(0, QColor(0xff, 0xd2, 0x4d));
    shade.setColorAt(0.5, QColor(0xf6, 0xb9, 0x26));
    shade.setColorAt(1, QColor(0xd9, 0x93, 0x12));
    p.setBrush(shade);
    p.drawRect(QRectF(cone, 0, body - cone, 12));
    p.setBrush(QColor(0xb9, 0xc2, 0xcc));
    p.drawRect(QRectF(body, 0, ferrule - body, 12));
    p.setBrush(QColor(0xee, 0x8f, 0x9a));
    p.drawRoundedRect(QRectF(ferrule, 0, end - ferrule, 12), 3, 3);
    p.drawRect(QRectF(ferrule, 0, 3, 12));
    p.restore();
}

// Our own stroke letters for the logo's word, baseline at y = 0, x-height 5,
// ascender 7.5; returns the letter's advance.
double Letter(QPainterPath& path, QChar c, double x) {
    auto M = [&](double a, double b) { path.moveTo(x + a, b); };
    auto L = [&](double a, double b) { path.lineTo(x + a, b); };
    switch (c.unicode()) {
    case u'L':
        M(0, -7.5), L(0, 0), L(3.8, 0);
        return 3.8;
    case u'u':
        M(0, -5), L(0, -1.8);
        path.arcTo(QRectF(x, -3.6, 3.6, 3.6), 180, 180);
        L(3.6, -5), M(3.6, -5), L(3.6, 0);
        return 3.6;
    case u'm':
        M(0, 0), L(0, -5), M(0, -3.3);
        path.arcTo(QRectF(x, -5, 2.7, 3.4), 180, -180);
        L(2.7, 0), M(2.7, -3.3);
        path.arcTo(QRectF(x + 2.7, -5, 2.7, 3.4), 180, -180);
        L(5.4, 0);
        return 5.4;
    case u'a':
        path.addEllipse(QRectF(x, -5, 3.6, 5));
        M(3.6, -5), L(3.6, 0);
        return 3.6;
    case u'f':
        M(3.2, -7.0);
        path.cubicTo(x + 2.6, -7.7, x + 1.2, -7.7, x + 1.2, -6.0);
        L(1.2, 0), M(0, -5), L(2.8, -5);
        return 3.0;
    case u'o':
        path.addEllipse(QRectF(x, -5, 3.9, 5));
        return 3.9;
    case u'r':
        M(0, 0), L(0, -5), M(0, -2.9);
        path.cubicTo(x + 0.6, -4.6, x + 1.8, -5.1, x + 2.9, -4.8);
        return 2.9;
    default:
        return 3.0;
    }
}

// The framework's logo, 148 x 22: a small sun and the word "Lumafor".
void DrawLogo(QPainter& p, bool dark) {
    const QPointF centre(11, 11);
    QRadialGradient sun(centre, 6);
    sun.setColorAt(0, QColor(0xff, 0xd5, 0x5a));
    sun.setColorAt(1, QColor(0xf2, 0x8c, 0x28));
    p.setPen(Qt::NoPen);
    p.setBrush(sun);
    p.drawEllipse(centre, 5.2, 5.2);
    p.setPen(QPen(QColor(0xf2, 0x9a, 0x2e), 1.6, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4;
        p.drawLine(centre + QPointF(std::cos(a), std::sin(a)) * 7.4,
                   centre + QPointF(std::cos(a), std::sin(a)) * 9.8);
    }

    QPainterPath word;
    double x = 0;
    for (QChar c : QStringLiteral("Lumafor"))
        x += Letter(word, c, x) + 1.25;
    p.save();
    p.translate(27, 18.2);
    p.scale(2, 2);
    p.setPen(QPen(dark ? QColor(0xec, 0xee, 0xf1) : QColor(0x33, 0x38, 0x40), 1.0, Qt::SolidLine,
                  Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(word);
    p.restore();
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    // The output folder, then the pixel sizes of the icon that the desktop
    // theme and the windows get, each drawn at its size.
    if (argc < 2) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(out)) return 1;
    bool ok = WriteWav(out + QStringLiteral("/Bop.wav"), Bop()) &&
              WriteWav(out + QStringLiteral("/Whit.wav"), Whit()) &&
              WriteWav(out + QStringLiteral("/Zoum.wav"), Zoum()) &&
              WriteWav(out + QStringLiteral("/Bip.wav"), Bip()) &&
              WriteWav(out + QStringLiteral("/Beep.wav"), Beep());
    ok = ok && WritePictures(out, QStringLiteral("IconApp_128"), 128, 128, DrawIcon);
    for (int i = 2; ok && i < argc; ++i) {
        const int px = std::atoi(argv[i]);
        ok = px > 0 &&
             WritePicture(out + QStringLiteral("/Icon_%1x%1.png").arg(px), 128, 128, px / 128.0, DrawIcon);
    }
    ok = ok && WritePictures(out, QStringLiteral("Lumafor_Logo_Lm"), 148, 22,
                             [](QPainter& p) { DrawLogo(p, false); });
    ok = ok && WritePictures(out, QStringLiteral("Lumafor_Logo_Dm"), 148, 22,
                             [](QPainter& p) { DrawLogo(p, true); });
    return ok ? 0 : 1;
}
