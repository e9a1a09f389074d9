// The program's pictures at two device pixels per pixel (--snapshot-scale 2) against the
// same pictures at one: twice the size, and drawn at that size, not a one-pixel picture
// scaled up, whether smoothly (soft edges) or pixel for pixel (nothing finer than its pixels).
#include <gtest/gtest.h>


#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

namespace {

constexpr int kSnapshotLimitMs = 100000;
// Neighbours this far apart in a colour channel meet at a hard edge.
constexpr int kHardEdge = 160;

QString Snapshot(const QTemporaryDir& home, const QStringList& scale)
{
    const QString folder = home.filePath(scale.isEmpty() ? "once" : "twice");
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", home.path());
    env.insert("XDG_STATE_HOME", home.filePath("state"));
    program.setProcessEnvironment(env);
    program.start(ZEPHRA_PROGRAM, QStringList{"--snapshot", folder} + scale);
    EXPECT_TRUE(program.waitForFinished(kSnapshotLimitMs));
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    return folder;
}

int Channel(QRgb p, int shift) { return static_cast<int>((p >> shift) & 0xFF); }
bool Hard(QRgb a, QRgb b)
{
    for (int shift : {0, 8, 16})
        if (std::abs(Channel(a, shift) - Channel(b, shift)) >= kHardEdge)
            return true;
    return false;
}

// The strip charts' background: what the program draws itself, not Qt.
bool ChartBackground(QRgb p) { return qRed(p) == 0 && qGreen(p) == 0 && qBlue(p) == 64; }

// Neighbours side by side, one of them chart background, that meet at a hard edge: the
// edges of the charts' captions, grid and trace.
int ChartEdges(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x + 1 < image.width(); ++x) {
            const QRgb a = image.pixel(x, y), b = image.pixel(x + 1, y);
            count += ChartBackground(a) != ChartBackground(b) && Hard(a, b);
        }
    return count;
}

// Details one pixel wide beside chart background: a pixel unlike its neighbours on either
// side. A picture scaled up to twice its size (the chart's widget is not a whole multiple of
// its picture, so scaling there is uneven) has none: each of its pixels spans two or three.
int ChartFineDetail(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 1; x + 1 < image.width(); ++x) {
            const QRgb left = image.pixel(x - 1, y), p = image.pixel(x, y), right = image.pixel(x + 1, y);
            count += (ChartBackground(left) || ChartBackground(right)) && !ChartBackground(p) && p != left && p != right;
        }
    return count;
}

TEST(SnapshotScaleTest, TwiceThePixelsAndDrawnAtThatDensity)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QDir once(Snapshot(home, {}));
    const QDir twice(Snapshot(home, {"--snapshot-scale", "2"}));
    const QStringList pictures = once.entryList({"*.png"}, QDir::Files, QDir::Name);
    ASSERT_EQ(pictures.size(), 6);
    ASSERT_EQ(twice.entryList({"*.png"}, QDir::Files, QDir::Name), pictures);
    for (const QString& name : pictures) {
        SCOPED_TRACE(name.toStdString());
        const QImage small(once.filePath(name));
        const QImage large(twice.filePath(name));
        ASSERT_FALSE(small.isNull());
        ASSERT_EQ(large.size(), small.size() * 2);
        if (name == "tray-icon.png") {
            // The icon's own 16 x 16 pixels, each a hard-edged square: crisp, not blurred.
            EXPECT_EQ(large, small.scaled(small.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                                 .convertToFormat(large.format()));
        }
        if (name.contains("statistics")) {
            // The charts' edges, twice as long, stay hard (a smoothed picture has few), and
            // their captions, grid and trace keep details one device pixel wide.
            const int small_edges = ChartEdges(small);
            ASSERT_GT(small_edges, 100) << "the charts are on the page";
            EXPECT_GT(ChartEdges(large), small_edges * 3 / 2);
            EXPECT_GT(ChartFineDetail(large), ChartFineDetail(small) / 2);
        }
    }
}

}  // namespace
