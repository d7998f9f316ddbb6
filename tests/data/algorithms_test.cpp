// The folder "Algoritmos" as the build leaves it beside the module: twelve drawn flowcharts and the
// colposcopy page, each real material for its title.
#include "printers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <cmath>

namespace {

constexpr char16_t kLineBreak = u'\x1f';  // a <br/> inside a table cell

struct Chart {
    const char* file;
    const char* source;
    const char* title;  // the list entry that opens it
};

constexpr Chart kCharts[] = {
    {"Aborto.jpg", "Aborto.dot", "Aborto"},
    {"DPPN.jpg", "DPPN.dot", "Desprendimiento Prematuro de Placenta Normoinserta"},
    {"EE.jpg", "EE.dot", "Embarazo Ectópico"},
    {"ESXC.jpg", "ESXC.dot", "Etiopatogenia del Síndrome X Cardiaco"},
    {"Galactosemia.jpg", "Galactosemia.dot", "Galactosemia"},
    {"HO.jpg", "HO.dot", "Hemorragia Obstétrica"},
    {"HP.jpg", "HP.dot", "Hemorragia Postparto"},
    {"Hepatitis.jpg", "Hepatitis.dot", "Hepatitis A"},
    {"hiv_a.jpg", "hiv_a.dot", "HIV Adultos"},
    {"hiv_n.jpg", "hiv_n.dot", "HIV niños"},
    {"MEI.jpg", "MEI.dot", "Metaplasia Escamosa Incipiente"},
    {"spm.jpg", "spm.dot", "Síndrome Premenstrual"},
};

const QString kDisclaimer =
    QStringLiteral("Este algoritmo apoya la decisión clínica y no sustituye el juicio clínico.");

QDir folder()
{
    return QDir(QStringLiteral(VAZARI_BIN_DIR "/Algoritmos"));
}

QString readText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// The drawing below its title (the lower 80 %), reduced to a small grey image, so that two charts
// compare by what they show whatever their sizes.
QImage body(const QImage& chart)
{
    const int top = chart.height() / 5;
    return chart.copy(0, top, chart.width(), chart.height() - top)
        .convertToFormat(QImage::Format_Grayscale8)
        .scaled(200, 150, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Share of the pixels of two reduced drawings whose grey differs clearly.
double differingShare(const QImage& a, const QImage& b)
{
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        const uchar* ra = a.constScanLine(y);
        const uchar* rb = b.constScanLine(y);
        for (int x = 0; x < a.width(); ++x)
            differing += std::abs(int(ra[x]) - int(rb[x])) > 24;
    }
    return double(differing) / (a.width() * a.height());
}

TEST(AlgorithmFolder, HoldsTheThirteenFilesOfTheList)
{
    QStringList expected{QStringLiteral("DC.htm")};
    for (const Chart& c : kCharts)
        expected << QString::fromUtf8(c.file);
    expected.sort();
    QStringList present = folder().entryList(QDir::Files | QDir::Hidden);
    present.sort();
    EXPECT_EQ(present, expected);
}

TEST(AlgorithmFolder, EachChartIsAWideJpegDrawingOfItsOwn)
{
    std::vector<QImage> bodies;
    for (const Chart& c : kCharts) {
        SCOPED_TRACE(c.file);
        QImageReader reader(folder().filePath(QString::fromUtf8(c.file)));
        EXPECT_EQ(reader.format(), "jpeg");
        const QSize size = reader.size();
        EXPECT_GE(size.width(), 1200);
        EXPECT_GE(size.height(), 800);
        EXPECT_LT(size.height(), size.width() * 1.2);  // fits a screen when shown maximized
        // The comparison needs only a reduced drawing, which the decoder makes at a fraction of the cost.
        reader.setScaledSize(size / 4);
        const QImage chart = reader.read();
        ASSERT_FALSE(chart.isNull()) << reader.errorString().toStdString();
        bodies.push_back(body(chart));
        // Something is drawn: text and boxes darken a fair part of the page.
        int dark = 0;
        const QImage& b = bodies.back();
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x)
                dark += b.constScanLine(y)[x] < 200;
        EXPECT_GT(dark, b.width() * b.height() / 20);
    }
    for (size_t i = 0; i < bodies.size(); ++i)
        for (size_t j = i + 1; j < bodies.size(); ++j)
            EXPECT_GT(differingShare(bodies[i], bodies[j]), 0.05)
                << kCharts[i].file << " and " << kCharts[j].file << " show the same drawing";
}

TEST(AlgorithmSources, EachChartCarriesItsTitleSourcesAndDisclaimer)
{
    const QDir sources(QStringLiteral(VAZARI_SOURCE_DIR "/data/Algoritmos/src"));
    for (const Chart& c : kCharts) {
        SCOPED_TRACE(c.source);
        const QString text = readText(sources.filePath(QString::fromUtf8(c.source)));
        ASSERT_FALSE(text.isEmpty());
        EXPECT_TRUE(text.contains(QStringLiteral("label=<<b>%1</b>>").arg(QString::fromUtf8(c.title))));
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("<b>Fuentes?:</b>"))));
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("(19|20)\\d\\d"))));  // a dated source
        EXPECT_EQ(text.count(kDisclaimer), 1);
        EXPECT_TRUE(text.contains(QStringLiteral("fontname=\"DejaVu Sans\"")));
    }
}

// The rows of the page's tables, each as the texts of its cells.
struct Page {
    QList<QStringList> rows;
    QStringList elements;
    QStringList linkAttributes;
    QString text;
};

Page parse(const QString& html, QString* error)
{
    Page page;
    QXmlStreamReader xml(html);
    QStringList row;
    QString cell;
    bool inCell = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            page.elements << xml.name().toString();
            for (const QXmlStreamAttribute& a : xml.attributes())
                if (a.name() == u"src" || a.name() == u"href")
                    page.linkAttributes << a.value().toString();
            if (xml.name() == u"tr")
                row.clear();
            if (xml.name() == u"td" || xml.name() == u"th") {
                inCell = true;
                cell.clear();
            }
            if (inCell && xml.name() == u"br")
                cell += kLineBreak;
        } else if (xml.isCharacters()) {
            if (inCell)
                cell += xml.text();
            page.text += xml.text();
            page.text += u' ';
        } else if (xml.isEndElement()) {
            if (xml.name() == u"td" || xml.name() == u"th") {
                row << cell.simplified();
                inCell = false;
            }
            if (xml.name() == u"tr")
                page.rows << row;
        }
    }
    if (xml.hasError())
        *error = QStringLiteral("%1 (line %2)").arg(xml.errorString()).arg(xml.lineNumber());
    page.text = page.text.simplified();
    return page;
}

QStringList findings(const Page& page, const QString& heading)
{
    for (const QStringList& row : page.rows)
        if (row.size() >= 2 && row[0] == heading) {
            QStringList items;
            for (const QString& line : row[1].split(kLineBreak))
                items << line.trimmed();
            return items;
        }
    return {};
}

TEST(ColposcopyPage, IsWellFormedAndHoldsTheInternationalTerminology)
{
    QString error;
    const Page page = parse(readText(folder().filePath(QStringLiteral("DC.htm"))), &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(page.elements.value(0), "html");
    EXPECT_TRUE(page.elements.contains("style"));

    EXPECT_EQ(findings(page, QStringLiteral("Grado 1 (menor)")),
              QStringList({"Epitelio acetoblanco delgado.", "Borde irregular, geográfico.", "Mosaico fino.",
                           "Punteado fino."}));
    EXPECT_EQ(
        findings(page, QStringLiteral("Grado 2 (mayor)")),
        QStringList({"Epitelio acetoblanco denso.", "Aparición rápida del acetoblanco.",
                     "Orificios glandulares con borde engrosado (en anillo).", "Mosaico grueso.", "Punteado grueso.",
                     "Borde nítido.", "Signo del borde interno.", "Signo de la cresta (ridge sign)."}));
    for (const char* heading : {"Evaluación general", "Hallazgos colposcópicos normales", "No específicos",
                                "Sospecha de invasión", "Hallazgos varios"})
        EXPECT_FALSE(findings(page, QString::fromUtf8(heading)).isEmpty()) << heading;
    EXPECT_TRUE(findings(page, QStringLiteral("Sospecha de invasión")).contains("Vasos atípicos."));

    // The index with its scoring table and what each total means.
    EXPECT_TRUE(page.text.contains(QStringLiteral("Índice colposcópico de Reid")));
    QStringList scored;
    for (const QStringList& row : page.rows)
        if (row.size() == 7 && row[1] == "0" && row[3] == "1" && row[5] == "2" && !row[2].isEmpty() && !row[4].isEmpty()
            && !row[6].isEmpty())
            scored << row[0];
    EXPECT_EQ(scored,
              QStringList({"Color del acetoblanco", "Borde y superficie de la lesión", "Vasos", "Tinción con Lugol"}));
    for (const char* total : {"0 a 2", "3 a 4", "5 a 8"})
        EXPECT_FALSE(findings(page, QString::fromUtf8(total)).isEmpty()) << total;
    EXPECT_TRUE(page.text.contains(QStringLiteral("Qué hacer con cada resultado")));
    EXPECT_TRUE(page.text.contains(QStringLiteral("no sustituye el juicio clínico")));

    // Self-contained: nothing to run and nothing fetched from elsewhere.
    for (const char* element : {"script", "link", "img", "iframe", "object", "embed"})
        EXPECT_FALSE(page.elements.contains(element)) << element;
    EXPECT_TRUE(page.linkAttributes.isEmpty()) << page.linkAttributes.join(' ').toStdString();
}

}  // namespace
