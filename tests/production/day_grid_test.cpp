#include "production_fixture.h"

#include "production/production_entry.h"

#include <QHeaderView>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QTextItem>

#include <algorithm>
#include <climits>
#include <tuple>

using namespace production_test;
using production::Form3;

namespace {

// A paint device that keeps every piece of text drawn on it, with where it was drawn.
class TextRecorder : public QPaintDevice {
public:
    struct Piece {
        QPointF at;
        QString text;
    };

    explicit TextRecorder(QSize size) : size_(size) {}
    QPaintEngine* paintEngine() const override { return &engine_; }
    const QList<Piece>& pieces() const { return engine_.pieces; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return size_.width();
        case PdmHeight: return size_.height();
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        case PdmDepth: return 32;
        case PdmNumColors: return INT_MAX;
        case PdmWidthMM: return size_.width() * 254 / 960;
        case PdmHeightMM: return size_.height() * 254 / 960;
        }
        return 0;
    }

private:
    class Engine : public QPaintEngine {
    public:
        Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState& state) override
        {
            if (state.state() & DirtyTransform)
                transform = state.transform();
        }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF& p, const QTextItem& item) override { pieces.append({transform.map(p), item.text()}); }
        Type type() const override { return User; }

        QTransform transform;
        QList<Piece> pieces;
    };

    QSize size_;
    mutable Engine engine_;
};

class DayGrid : public ProductionTest {
protected:
    // The texts drawn in one cell of the grid, left to right, joined.
    static QString drawn(const TextRecorder& recorder, const QTableView* grid, int row, int column)
    {
        const QRect cell(grid->columnViewportPosition(column), grid->rowViewportPosition(row), grid->columnWidth(column),
                         grid->rowHeight(row));
        QList<TextRecorder::Piece> inCell;
        for (const auto& p : recorder.pieces())
            if (cell.contains(p.at.toPoint()))
                inCell << p;
        std::sort(inCell.begin(), inCell.end(), [](const auto& a, const auto& b) { return a.at.x() < b.at.x(); });
        QString out;
        for (const auto& p : inCell)
            out += p.text;
        return out;
    }
};

// The grid keeps the window's column widths; a Latin engine number wider than its column in
// our font must still be read whole, and one too long for any cut loses its end, not its start.
TEST_F(DayGrid, DrawsWholeNumbersInTheColumnsTheWindowGives)
{
    const QList<std::pair<QString, QString>> numbers = {
        {"VM125E7024391", "NVM125 1403024391"},
        {"VT200E70243955", "NVT200 14030243955"},
        {"VM125E7024391-REPLACED-ENGINE-00017", "NVM125 1403024396"},
    };
    int doc = 0;
    for (const auto& [engine, frame] : numbers)
        motorcycle(QString::number(++doc), QStringLiteral("1403/11/09"), engine, frame);
    auto& w = open<Form3>();
    ui::type(w.controls().Text9, QStringLiteral("14031109\r"));
    closePopups();
    QTableView* grid = w.controls().DataGrid2;
    ASSERT_EQ(grid->model()->rowCount(), numbers.size());
    // Widths in twips by position; the user may widen only the columns not listed as fixed.
    const QList<std::tuple<int, int, bool>> widths = {{0, 1000, true}, {1, 650, true}, {2, 1900, true},
                                                      {3, 1150, true}, {4, 1800, true}, {5, 550, true},
                                                      {7, 650, true},  {8, 800, true},  {14, 800, false}};
    for (const auto& [column, width, fixed] : widths) {
        EXPECT_EQ(grid->columnWidth(column), platform::toolkit::twips(width)) << column;
        EXPECT_EQ(grid->horizontalHeader()->sectionResizeMode(column) == QHeaderView::Fixed, fixed) << column;
    }

    TextRecorder recorder(grid->viewport()->size());
    grid->viewport()->render(&recorder);
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(drawn(recorder, grid, row, 3), numbers[row].first);
        EXPECT_EQ(drawn(recorder, grid, row, 4), numbers[row].second);
    }
    const QString cut = drawn(recorder, grid, 2, 3);
    EXPECT_TRUE(cut.startsWith(QStringLiteral("VM125E7"))) << cut.toStdString();
    // The ellipsis, or three dots in a font without one, at the number's end.
    EXPECT_TRUE(cut.endsWith(QChar(0x2026)) || cut.endsWith(QStringLiteral("..."))) << cut.toStdString();
}

} // namespace
