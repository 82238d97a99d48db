#include "platform/data/recordset.h"
#include "platform/data/recordset_model.h"
#include "support/store_fixture.h"

#include <QAbstractItemModelTester>
#include <QLoggingCategory>
#include <gtest/gtest.h>

#include <memory>

using namespace platform::data;
using namespace Qt::StringLiterals;

namespace {

// Qt's model checker reports each broken rule as a warning of its own category; the test keeps
// them, so a broken reset or a row count that lies fails here instead of in a grid.
class ModelChecks {
public:
    ModelChecks() { previous_ = qInstallMessageHandler(&ModelChecks::handle); }
    ~ModelChecks() { qInstallMessageHandler(previous_); }
    static QStringList& broken()
    {
        static QStringList list;
        return list;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (type != QtDebugMsg && context.category && QByteArray(context.category).startsWith("qt.modeltest"))
            broken() << text;
    }
    QtMessageHandler previous_;
};

class RecordsetModelTest : public velmar_test::StoreTest {
protected:
    void SetUp() override
    {
        ModelChecks::broken().clear();
        for (const char* user : {"c", "a", "b"})
            stores.insert(u"password"_s, {{u"username"_s, QString::fromLatin1(user)}, {u"password"_s, u"x"_s}});
    }
    ModelChecks checks;
};

// Every way a window changes the set under a grid keeps the model consistent for its views.
TEST_F(RecordsetModelTest, StaysAValidModelThroughEveryChangeOfItsSet)
{
    auto rs = std::make_unique<Recordset>();
    RecordsetModel model(*rs);
    model.setCaptions({u"کاربر"_s});
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);

    rs->Open(u"select username, password from password"_s, stores.sql());
    EXPECT_EQ(model.rowCount(), 3);
    model.setEditable(true);
    EXPECT_TRUE(model.setData(model.index(1, 1), u"y"_s));
    rs->AddNew();
    rs->Fields(u"username"_s) = u"d"_s;
    rs->Update();
    EXPECT_EQ(model.rowCount(), 4);
    rs->MoveFirst();
    rs->Delete();
    rs->Requery();
    EXPECT_EQ(model.rowCount(), 3);
    rs->Open(u"select * from password where username = 'none'"_s, stores.sql());
    EXPECT_EQ(model.rowCount(), 0);
    rs->Open(u"select username from password"_s, stores.sql());
    EXPECT_EQ(model.columnCount(), 1);
    rs->Close();
    rs->Open(u"select username from password"_s, stores.sql());
    rs.reset();
    EXPECT_EQ(model.rowCount(), 0);

    EXPECT_TRUE(ModelChecks::broken().isEmpty()) << ModelChecks::broken().join(u'\n').toStdString();
}

// Captions are given by position and stand over whatever the set holds there; positions
// without one show the column's name, and the captions outlive a new query.
TEST_F(RecordsetModelTest, CaptionsStandByPositionOverTheColumnNames)
{
    Recordset rs;
    RecordsetModel model(rs);
    rs.Open(u"select username, password, vaziat from password"_s, stores.sql());
    model.setCaption(2, u"سطح"_s);
    auto headers = [&] {
        QStringList out;
        for (int c = 0; c < model.columnCount(); ++c)
            out << model.headerData(c, Qt::Horizontal).toString();
        return out;
    };
    EXPECT_EQ(headers(), QStringList({u"username"_s, u"password"_s, u"سطح"_s}));

    model.setCaptions({u"نام"_s, u"رمز"_s}); // a list replaces every caption given before
    EXPECT_EQ(headers(), QStringList({u"نام"_s, u"رمز"_s, u"vaziat"_s}));

    rs.Open(u"select password, username from password"_s, stores.sql());
    EXPECT_EQ(headers(), QStringList({u"نام"_s, u"رمز"_s}));
    EXPECT_EQ(model.headerData(0, Qt::Vertical).toInt(), 1);
}

} // namespace
