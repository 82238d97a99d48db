/*
 * Types a colour into the colour code window while the program's connections lead to a database
 * server, then reads the table back through the fixture's session. The fixture turns the
 * connections to the server before the common window set-up and turns them back after the window
 * tear-down.
 */
#include "support/server_fixture.h"
#include "support/window_fixture.h"

#include "masterdata/code_table.h"

using velmar_test::WindowTest;
using masterdata::CodeTable;

namespace {

// The program's connections go to both stores made on a database of the test server.
class WindowOnServer : public WindowTest {
protected:
    void SetUp() override
    {
        VELMAR_NEEDS_SERVER();
        onServer_ = std::make_unique<velmar_test::ProgramOnServer>();
        server_ = &onServer_->session();
        WindowTest::SetUp();
    }
    void TearDown() override
    {
        // The reverse of SetUp: the window fixture is taken down while onServer_ still exists.
        WindowTest::TearDown();
        onServer_.reset();
    }
    std::unique_ptr<velmar_test::ProgramOnServer> onServer_;
    // Borrowed from onServer_, so it must not be used after the reset.
    platform::data::ServerSession* server_ = nullptr;
};

TEST_F(WindowOnServer, ColourTypedAndSavedIsOnTheServerAndListed)
{
    server_->exec(QStringLiteral("INSERT INTO color (color_code, color_name) VALUES ('1', 'آبي')"));
    auto& form = dynamic_cast<CodeTable&>(forms::get(QStringLiteral("Form7")));
    form.Show();
    ui::activate(&form);
    auto* Text2 = ui::find<QComboBox>(&form, QStringLiteral("Text2"));
    EXPECT_EQ(items(Text2), QStringList{QStringLiteral("آبي")}); // read from the server

    ui::type(QStringLiteral("سفيد\r"));
    ui::type(QStringLiteral("07\r"));
    ASSERT_EQ(focusName(), QStringLiteral("Command1"));
    ui::enter();

    EXPECT_TRUE(prompter.boxes().isEmpty());
    QStringList saved;
    // Rowid order puts the seeded colour first, and 07 must keep its leading zero.
    server_->stream(QStringLiteral("SELECT color_code || '=' || color_name FROM velmar_sana.color ORDER BY rowid"), {},
                    [&](const QVariantList& row) { saved << row[0].toString(); });
    EXPECT_EQ(saved, (QStringList{QStringLiteral("1=آبي"), QStringLiteral("07=سفيد")}));
    EXPECT_EQ(items(Text2), (QStringList{QStringLiteral("آبي"), QStringLiteral("سفيد")}));
    closePopups();
}

} // namespace
