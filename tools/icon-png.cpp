// Turns one of the application icon's XPM pictures into a PNG of a given size for the icon
// theme: foliant-icon-png IN.xpm SIZE OUT.png. A picture of another size is scaled smoothly.
#include <QImage>
#include <QString>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: foliant-icon-png IN.xpm SIZE OUT.png\n");
        return 2;
    }
    const int size = std::atoi(argv[2]);
    if (size <= 0) {
        std::fprintf(stderr, "foliant-icon-png: '%s' is no size\n", argv[2]);
        return 2;
    }
    QImage image(QString::fromLocal8Bit(argv[1]));
    if (image.isNull()) {
        std::fprintf(stderr, "foliant-icon-png: cannot read '%s'\n", argv[1]);
        return 1;
    }
    // Premultiplied alpha keeps the transparent border's colour out of the scaled edges.
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (image.width() != size || image.height() != size) {
        image = image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    if (!image.convertToFormat(QImage::Format_ARGB32)
             .save(QString::fromLocal8Bit(argv[3]), "PNG")) {
        std::fprintf(stderr, "foliant-icon-png: cannot write '%s'\n", argv[3]);
        return 1;
    }
    return 0;
}
