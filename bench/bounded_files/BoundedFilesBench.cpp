#include <fcntl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>

#include "files/BoundedFiles.h"
#include "files/FolderListing.h"
#include "files/ImageLoading.h"

using namespace korvane;

namespace {

QTemporaryDir& scratch() {
    static QTemporaryDir folder;
    return folder;
}

// 100,000 photos in 100 folders, made once.
QString photoFolder() {
    static const QString root = [] {
        const QString path = scratch().path() + QStringLiteral("/RAW");
        for (int folder = 0; folder < 100; ++folder) {
            const QString sub = path + QStringLiteral("/day%1").arg(folder);
            QDir().mkpath(sub);
            for (int i = 0; i < 1000; ++i) {
                const QByteArray file =
                    QFile::encodeName(sub + QStringLiteral("/IMG_%1.CR3").arg(i));
                ::close(::open(file.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
            }
        }
        return path;
    }();
    return root;
}

void scanFolder(benchmark::State& state) {
    const QUrl folder = QUrl::fromLocalFile(photoFolder());
    const QSet<QString> raw{QStringLiteral("cr3")};
    for (auto _ : state) {
        benchmark::DoNotOptimize(ImportService::scanFolder(folder, raw));
    }
}
BENCHMARK(scanFolder)->Unit(benchmark::kMillisecond);

void sortFiles(benchmark::State& state) {
    QList<QUrl> files;
    for (int i = 0; i < 100'000; ++i) {
        files.append(QUrl::fromLocalFile(QStringLiteral("/Volumes/Photos/Job %1/IMG_%2.CR3")
                                             .arg(i % 97)
                                             .arg(i * 7919 % 100'000)));
    }
    for (auto _ : state) {
        QList<QUrl> copy = files;
        sortFilesByPath(copy);
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(sortFiles)->Unit(benchmark::kMillisecond);

void readFile(benchmark::State& state) {
    const QString path = scratch().path() + QStringLiteral("/big.bin");
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray(64'000'000, 'x'));
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(ImportService::readFile(QUrl::fromLocalFile(path), 64'000'000));
    }
}
BENCHMARK(readFile)->Unit(benchmark::kMillisecond);

void loadLargeJpeg(benchmark::State& state) {
    QImage image(10'000, 6'000, QImage::Format_RGB32);
    image.fill(qRgb(120, 80, 40));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "jpeg").write(image);
    image = QImage();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ImportService::loadImage(bytes));
    }
}
BENCHMARK(loadLargeJpeg)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
