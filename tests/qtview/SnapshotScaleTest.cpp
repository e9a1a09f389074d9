// The program's pictures at two device pixels per pixel (--snapshot-scale 2) against the
// same pictures at one: twice the size, and drawn at that size, not a one-pixel picture
// scaled up, whether smoothly (soft edges) or pixel for pixel (square blocks).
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

// Neighbours side by side that meet at a hard edge.
int HardEdges(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x + 1 < image.width(); ++x)
            count += Hard(image.pixel(x, y), image.pixel(x + 1, y));
    return count;
}

// Squares of 2 x 2 pixels, on the even grid, whose pixels are not all alike: none in a
// picture scaled up pixel for pixel.
int MixedSquares(const QImage& image)
{
    int count = 0;
    for (int y = 0; y + 1 < image.height(); y += 2)
        for (int x = 0; x + 1 < image.width(); x += 2) {
            const QRgb p = image.pixel(x, y);
            count += image.pixel(x + 1, y) != p || image.pixel(x, y + 1) != p || image.pixel(x + 1, y + 1) != p;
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
            continue;
        }
        // Edges twice as long stay hard (a smoothed picture has few), and text and lines
        // have finer detail than squares of two pixels.
        const int small_edges = HardEdges(small);
        EXPECT_GT(HardEdges(large), small_edges * 3 / 2);
        EXPECT_GT(MixedSquares(large), small_edges / 2);
    }
}

}  // namespace
