#pragma once
#include "platform/report/page_model.h"

#include <QImage>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

namespace platform::report {

class Report;
class Section;

enum class Align { Left, Right, Center };

// A value as a field prints it: NULL is "", numbers through the format, other values as text.
QString formatValue(const QVariant& v, const QString& format);
enum class VAlign { Top, Middle, Bottom };

enum class SummaryType { None, GrandTotal, PageTotal, SubTotal, PageCount };
enum class SummaryFunc { Sum, Avg, Count, Min, Max, DistinctCount };
enum class SummaryRunning { None, Group, All };

// A control of a section; geometry in twips from the section's top and the printable width's left edge.
class Control {
public:
    enum class Type { Label, Field, Line, Shape, Picture, CheckBox, SubReport, Chart };
    Control(Type type, QString name) : type_(type), name_(std::move(name)) {}
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    Type type() const { return type_; }
    const QString& name() const { return name_; }
    Section* section() const { return section_; }

    double left = 0, top = 0, width = 0, height = 0;
    bool visible = true;

    Control& setGeometry(double l, double t, double w, double h);
    Control& setVisible(bool v) { visible = v; return *this; }

private:
    friend class Section;
    Type type_;
    QString name_;
    Section* section_ = nullptr;
};

// What labels, fields and check boxes share.
class TextControl : public Control {
public:
    using Control::Control;
    FontSpec font;
    Align alignment = Align::Right;
    VAlign verticalAlignment = VAlign::Top;
    bool wordWrap = true;
    // The text is one unit, as a number is (a plate): never broken at its blanks; wider than
    // its box it prints whole, on one line, in smaller type.
    bool unbroken = false;
    QColor foreColor = Qt::black;
    QColor backColor = Qt::transparent;
    int borderSides = NoBorder;
    double borderWeight = 15;
    double padding = 30; // left and right inner space, so text clears ruled lines

    TextControl& setFont(double pointSize, bool bold = false, const QString& family = {});
    TextControl& setAlignment(Align a) { alignment = a; return *this; }
    TextControl& setBorder(int sides, double weight = 15) { borderSides = sides; borderWeight = weight; return *this; }
    TextControl& setWordWrap(bool w) { wordWrap = w; return *this; }
    TextControl& setUnbroken(bool u) { unbroken = u; return *this; }
};

class Label : public TextControl {
public:
    explicit Label(QString name) : TextControl(Type::Label, std::move(name)) {}
    QString caption;
    Label& setCaption(const QString& c) { caption = c; return *this; }
};

// A text box: bound to a column (dataField), set in code (text), or a summary of a column.
class Field : public TextControl {
public:
    explicit Field(QString name) : TextControl(Type::Field, std::move(name)) {}

    QString dataField;
    QString outputFormat; // "#,##0", "#,##0;(#,##0)", "0.00"
    bool canGrow = true; // wrapped text grows the box and its section; false keeps the designed height
    SummaryType summaryType = SummaryType::None;
    SummaryFunc summaryFunc = SummaryFunc::Sum;
    SummaryRunning summaryRunning = SummaryRunning::None;
    QString summaryGroup; // a group header's name; empty: the group the field's section belongs to

    // Text set in code prints as set; a value (bound or summary) prints through outputFormat.
    QString text() const { return text_; }
    QVariant value() const { return value_; }
    void setText(const QString& t);
    void setValue(const QVariant& v);
    Field& setDataField(const QString& f) { dataField = f; return *this; }
    Field& setFormat(const QString& f) { outputFormat = f; return *this; }
    Field& setSummary(SummaryType t, SummaryFunc f = SummaryFunc::Sum, SummaryRunning r = SummaryRunning::None,
                      const QString& group = {});

private:
    QString text_;
    QVariant value_;
};

class CheckBox : public TextControl {
public:
    explicit CheckBox(QString name) : TextControl(Type::CheckBox, std::move(name)) {}
    QString caption;
    QString dataField;
    bool checked = false;
};

class Line : public Control {
public:
    explicit Line(QString name) : Control(Type::Line, std::move(name)) {}
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double lineWeight = 15;
    Qt::PenStyle lineStyle = Qt::SolidLine;
    Line& setPoints(double ax1, double ay1, double ax2, double ay2);
};

class Shape : public Control {
public:
    enum class Kind { Rectangle, Ellipse };
    explicit Shape(QString name) : Control(Type::Shape, std::move(name)) {}
    Kind kind = Kind::Rectangle;
    double lineWeight = 15;
    Qt::PenStyle lineStyle = Qt::SolidLine;
    QColor backColor = Qt::transparent;
};

class Picture : public Control {
public:
    enum class SizeMode { Clip, Stretch, Zoom };
    explicit Picture(QString name) : Control(Type::Picture, std::move(name)) {}
    QImage image;
    SizeMode sizeMode = SizeMode::Zoom;
};

// A child report laid out inside the section each time the section prints.
class SubReport : public Control {
public:
    explicit SubReport(QString name) : Control(Type::SubReport, std::move(name)) {}
    Report* report = nullptr; // not owned; usually a default instance
    void setReport(Report* r) { report = r; }
};

// One-series bar chart, filled row by row; rendered to a picture when its section prints.
class Chart : public Control {
public:
    explicit Chart(QString name) : Control(Type::Chart, std::move(name)) {}
    void setRowCount(int n);
    int rowCount() const { return int(labels_.size()); }
    void setRow(int row) { row_ = row; } // 1-based
    int row() const { return row_; }
    void setRowLabel(const QString& label);
    void setData(const QString& value); // Val of the text
    QString rowLabel(int row) const { return labels_.value(row - 1); }
    double data(int row) const { return values_.value(row - 1); }
    void refresh() {}
    QString title;
    QImage render(double widthTwips, double heightTwips) const;

private:
    QStringList labels_;
    QVector<double> values_;
    int row_ = 1;
};

enum class NewPage { None, Before, After, BeforeAfter };

// A band of the layout; headers and footers of groups carry a key.
class Section {
public:
    enum class Kind { ReportHeader, PageHeader, GroupHeader, Detail, GroupFooter, PageFooter, ReportFooter };
    Section(Kind kind, QString name) : kind_(kind), name_(std::move(name)) {}
    Section(const Section&) = delete;
    Section& operator=(const Section&) = delete;

    Kind kind() const { return kind_; }
    const QString& name() const { return name_; }

    double height = 0;
    bool visible = true;
    bool canGrow = true;
    bool keepTogether = true; // a band that fits a page is never split
    NewPage newPage = NewPage::None;
    QString groupKey;         // GroupHeader only: empty = one group over every row

    Section& setHeight(double h) { height = h; return *this; }
    Section& setNewPage(NewPage n) { newPage = n; return *this; }
    Section& setGroupKey(const QString& k) { groupKey = k; return *this; }

    Label& addLabel(const QString& name, double l, double t, double w, double h, const QString& caption = {});
    Field& addField(const QString& name, double l, double t, double w, double h, const QString& dataField = {});
    CheckBox& addCheckBox(const QString& name, double l, double t, double w, double h, const QString& dataField = {});
    Line& addLine(const QString& name, double x1, double y1, double x2, double y2);
    Shape& addShape(const QString& name, double l, double t, double w, double h);
    Picture& addPicture(const QString& name, double l, double t, double w, double h, const QImage& image = {});
    SubReport& addSubReport(const QString& name, double l, double t, double w, double h);
    Chart& addChart(const QString& name, double l, double t, double w, double h);

    const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }

private:
    friend class Report;
    template <class T> T& add(std::unique_ptr<T> c, double l, double t, double w, double h);
    Kind kind_;
    QString name_;
    Report* report_ = nullptr;
    std::vector<std::unique_ptr<Control>> controls_;
};

} // namespace platform::report
