// The admixture test with its item catalogue, and the moisture record of sand and stone: the
// item and conclusion lists, the sample pick of the admixture kind, the plant in Factid; the
// moisture of two runs and their mean as "#,##.##", the missing-mass warning and the number.
#include "framework/ui/dateedit.h"
#include "quality/UQMcontainWaterRate.h"
#include "quality/UQMwjj.h"
#include "quality/UQMwjjxm.h"
#include "tests/quality/qualitytest.h"

#include <QToolButton>

using namespace torva;

namespace {

using quality::TfrmQMcontainWaterRate;
using quality::TfrmQMwjj;
using quality::TfrmQMwjjxm;

// Shared base for the tests below. MoistureRecord extends it, so the record tests get the same
// helpers.
class MoistureTest : public test::QualityTest {
protected:
    // Returns the texts in display order, so comparing the result with a list also checks order,
    // duplicates and surplus entries.
    static QStringList items(const QComboBox* box) {
        QStringList out;
        for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
        return out;
    }
};

// Goes from filled lists through a new record to the stored row. The seed rows go in before the
// screen opens, because its lists are checked straight after opening.
TEST_F(MoistureTest, AdmixtureTestListsCatalogueItemsAndEarlierConclusions) {
    run(
        QStringLiteral("insert into qs_wjjsy_items (ItemName, ItemType, ItemMat) values "
                       "('Q9减水率', '物理', '减水剂'), ('Q9含气量', '物理', '减水剂')"));
    run(QStringLiteral(
        "insert into QS_WJJSY (SYBH, SYRQ, JL) values ('Q9T1', '2026-05-01 00:00:00', '合格'), "
        "('Q9T2', '2026-05-01 00:00:00', '合格'), ('Q9T3', '2026-05-02 00:00:00', '不合格')"));
    // The two samples differ only in number and matType, so the cement sample shows whether the
    // pick filters by kind.
    run(QStringLiteral("insert into QS_YCQYJL (DemoNo, QYRQ, matType) values "
                       "('Q9S1', :now, '外加剂'), ('Q9S2', :now, '水泥')"),
        {{QStringLiteral("now"), QDateTime::currentDateTime()}});
    auto f = test::openMenuScreen<TfrmQMwjj>(*dm, QStringLiteral("外加剂试验"));
    ASSERT_TRUE(f);
    for (const QComboBox* item : f->SYXM)
        EXPECT_EQ(items(item), (QStringList{QStringLiteral("Q9减水率"), QStringLiteral("Q9含气量")}));
    // Three seeded tests carry two different conclusions; the list must show each once, with 不合格
    // first although it was inserted last.
    EXPECT_EQ(items(f->JL), (QStringList{QStringLiteral("不合格"), QStringLiteral("合格")}));

    f->spdQueryClick();
    f->spdAddClick();
    db::Dataset& m = f->qryMain;
    // Only the prefix is compared, as the rest of the number is generated. The full value is read
    // back after saving to find the row.
    EXPECT_TRUE(m.value(QStringLiteral("SYBH")).toString().startsWith(QStringLiteral("01WJ")));
    EXPECT_EQ(m.value(QStringLiteral("Factid")).toString(), QStringLiteral("01"));
    QStringList offered;
    // The answer to the dialog must be registered before the click that opens it. It picks Q9S1
    // and notes in offered which samples were on show.
    user->onDialog(QStringLiteral("frmbaseData"),
                   lookup(QStringLiteral("DemoNO"), QStringLiteral("Q9S1"), &offered));
    f->btnDemoNOButton->click();
    EXPECT_EQ(offered, QStringList{QStringLiteral("Q9S1")});
    f->SYXM[0]->setCurrentText(QStringLiteral("Q9减水率"));
    type(f->SYJG[0], QStringLiteral("26"));
    // Results 5 to 7 are typed like the others.
    EXPECT_FALSE(f->SYJG[6]->isReadOnly());
    // This text is not in the catalogue. setCurrentText keeps an unlisted text only in an editable
    // combo box, so the stored SYXM7 also proves that free entry works.
    f->SYXM[6]->setCurrentText(QStringLiteral("自定项目"));
    type(f->SYJG[6], QStringLiteral("20.1"));
    f->JL->setCurrentText(QStringLiteral("合格"));
    // Drops earlier messages so that the exact comparison after the save sees only what the save
    // itself reports.
    user->clear();
    f->spdSaveClick();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("保存成功！")});
    const QString sybh = m.value(QStringLiteral("SYBH")).toString();
    // Joining the columns with || checks them all in one comparison; in standard SQL a single null
    // column would make the whole result null and fail the test.
    EXPECT_EQ(
        stored(QStringLiteral("select DemoNO || '/' || SYXM1 || '/' || SYJG1 || '/' || SYXM7 || '/' || SYJG7 "
                              "|| '/' || JL || '/' || Factid from QS_WJJSY where SYBH = :s"),
               {{QStringLiteral("s"), sybh}})
            .toString(),
        QStringLiteral("Q9S1/Q9减水率/26/自定项目/20.1/合格/01"));
}

// Opens the catalogue screen twice, first with no admixture in the material table and then with
// three new materials, of which one qualifies.
TEST_F(MoistureTest, CatalogueOffersTheAdmixturesInUse) {
    // Clears admixtures that may already be there, so that the count of 0 and the later one-entry
    // list hold exactly.
    run(QStringLiteral("delete from MM_Material where matType = '外加剂'"));
    {
        auto f = test::openMenuScreen<TfrmQMwjjxm>(*dm, QStringLiteral("外加剂试验项目"));
        ASSERT_TRUE(f);
        EXPECT_EQ(f->ItemMat->count(), 0);
    }
    // Q9停用剂 fails on useing '0' and Q9水泥 on its matType, so each condition of the list has a row
    // that only it can exclude.
    run(
        QStringLiteral("insert into MM_Material (matid, matname, matType, useing) values "
                       "('Q9A1', 'Q9减水剂', '外加剂', '1'), ('Q9A2', 'Q9停用剂', '外加剂', '0'), "
                       "('Q9C1', 'Q9水泥', '水泥', '1')"));
    auto f = test::openMenuScreen<TfrmQMwjjxm>(*dm, QStringLiteral("外加剂试验项目"));
    ASSERT_TRUE(f);
    EXPECT_EQ(items(f->ItemMat), QStringList{QStringLiteral("Q9减水剂")});
    f->spdQueryClick();
    f->spdAddClick();
    type(f->ItemName, QStringLiteral("Q9泌水率比"));
    type(f->ItemType, QStringLiteral("物理"));
    f->ItemMat->setCurrentText(QStringLiteral("Q9减水剂"));
    f->spdSaveClick();
    EXPECT_EQ(
        stored(QStringLiteral("select ItemMat from qs_wjjsy_items where ItemName = 'Q9泌水率比'")).toString(),
        QStringLiteral("Q9减水剂"));
}

class MoistureRecord : public MoistureTest {
protected:
    // Returns a null pointer when the screen does not open, since a gtest ASSERT needs a function
    // returning void. Callers must therefore assert the result before using it.
    std::unique_ptr<TfrmQMcontainWaterRate> newRecord() {
        auto f = test::openMenuScreen<TfrmQMcontainWaterRate>(*dm, QStringLiteral("含水率检测记录"));
        if (!f)
            return f;
        f->spdQueryClick();
        f->spdAddClick();
        return f;
    }
    // The moisture checks follow Enter in a dry-mass field, so typing the text alone is not relied
    // on to calculate.
    static void typeEnter(QWidget* screen, QLineEdit* field, const QString& text) {
        type(field, text);
        pressEnter(screen, field);
    }
};

TEST_F(MoistureRecord, RunsAndTheirMeanAsShown) {
    auto f = newRecord();
    ASSERT_TRUE(f);
    struct Case {
        const char *wet, *dry, *moisture;
    };
    const Case cases[] = {
        {"500", "480", "4.17"}, {"500", "498", ".4"}, {"500", "481", "3.95"}, {"500", "500", "0"}};
    // Run 2 is still empty here. The check for no messages further down thus also shows that Enter
    // on run 1 does not complain about the missing second moisture.
    for (const Case& c : cases) {
        type(f->edtYPSZ, QString::fromLatin1(c.wet));
        typeEnter(f.get(), f->edtYMGZ1, QString::fromLatin1(c.dry));
        EXPECT_EQ(f->edtHSL1->text(), QString::fromLatin1(c.moisture)) << c.dry;
    }
    // The sample mass is still 500 from the last case. Run 2 gives 19 / 481 = 3.95, and the mean
    // is (4.17 + 3.95) / 2 = 4.06.
    typeEnter(f.get(), f->edtYMGZ1, QStringLiteral("480"));
    typeEnter(f.get(), f->edtYMGZ2, QStringLiteral("481"));
    EXPECT_EQ(f->edtHSL2->text(), QStringLiteral("3.95"));
    EXPECT_EQ(f->edtPJHSL->text(), QStringLiteral("4.06"));
    // ".4" and "0" read back for the mean.
    typeEnter(f.get(), f->edtYMGZ1, QStringLiteral("498"));
    typeEnter(f.get(), f->edtYMGZ2, QStringLiteral("500"));
    EXPECT_EQ(f->edtPJHSL->text(), QStringLiteral(".2"));
    EXPECT_TRUE(user->texts().isEmpty());

    user->clear();
    f->spdSaveClick();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("保存成功！")});
    // The stored values keep the displayed form, without a leading zero. The select has no key, so
    // it relies on this record being the only one in the table.
    EXPECT_EQ(stored(QStringLiteral("select HSL1 || '/' || HSL2 || '/' || PJHSL from QS_HSLTZ")).toString(),
              QStringLiteral(".4/0/.2"));
}

// Takes three bad inputs in turn: no sample mass, no dry mass for run 2, and a dry mass that is
// not a number. Each must leave its result field as it was.
TEST_F(MoistureRecord, MissingMassWarnsAndWritesNothing) {
    auto f = newRecord();
    ASSERT_TRUE(f);
    typeEnter(f.get(), f->edtYMGZ1, QStringLiteral("480"));
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("请输入相关重量")});
    EXPECT_TRUE(f->edtHSL1->text().isEmpty());

    // Run 2 without its dry mass warns, then the mean of an empty moisture stops on the conversion.
    type(f->edtYPSZ, QStringLiteral("500"));
    // Gives run 1 a valid 4.17, which the mean below needs as its good half and the last check
    // expects to find unchanged.
    typeEnter(f.get(), f->edtYMGZ1, QStringLiteral("480"));
    user->clear();
    typeEnter(f.get(), f->edtYMGZ2, QString());
    // An ASSERT, because at(0) on an empty list would be out of range.
    ASSERT_EQ(user->texts().size(), 2);
    EXPECT_EQ(user->texts().at(0), QStringLiteral("请输入相关重量"));
    EXPECT_TRUE(f->edtHSL2->text().isEmpty());
    EXPECT_TRUE(f->edtPJHSL->text().isEmpty());

    // A dry mass that is no number stops with the conversion message, writing nothing.
    user->clear();
    typeEnter(f.get(), f->edtYMGZ1, QStringLiteral("4x0"));
    EXPECT_EQ(user->texts().size(), 1);
    EXPECT_EQ(f->edtHSL1->text(), QStringLiteral("4.17"));
}

// Covers the values set when a record is added, the material pick, and a save after the date was
// changed.
TEST_F(MoistureRecord, NumberTakesTodayAndTheAggregatePickFillsTheSpecification) {
    // Q9旧砂 is sand but not in use, and Q9水泥 is in use but not an aggregate, so neither may be
    // offered.
    run(
        QStringLiteral("insert into MM_Material (matid, matname, matspec, matType, useing) values "
                       "('Q9S', 'Q9中砂', 'Ⅱ区', '黄砂', '1'), ('Q9G', 'Q9碎石', '5-25', '石子', '1'), "
                       "('Q9X', 'Q9旧砂', 'Ⅲ区', '黄砂', '0'), ('Q9C', 'Q9水泥', 'P.O42.5', '水泥', '1')"));
    auto f = newRecord();
    ASSERT_TRUE(f);
    db::Dataset& m = f->qryMain;
    const QString today = QDate::currentDate().toString(QStringLiteral("yyMMdd"));
    EXPECT_TRUE(m.value(QStringLiteral("BH")).toString().startsWith(QStringLiteral("01HSL") + today));
    EXPECT_EQ(m.value(QStringLiteral("RQ")).toDateTime().date(), QDate::currentDate());
    EXPECT_FALSE(m.value(QStringLiteral("SJ")).toString().isEmpty());
    QStringList offered;
    user->onDialog(QStringLiteral("frmbaseData"),
                   lookup(QStringLiteral("matname"), QStringLiteral("Q9碎石"), &offered));
    f->btnStrengthButton->click();
    // Uses contains instead of an exact list, as the material table is not emptied here and may
    // hold other aggregates.
    EXPECT_TRUE(offered.contains(QStringLiteral("Q9中砂")));
    EXPECT_FALSE(offered.contains(QStringLiteral("Q9旧砂")));
    EXPECT_FALSE(offered.contains(QStringLiteral("Q9水泥")));
    EXPECT_EQ(m.value(QStringLiteral("YPMC")).toString(), QStringLiteral("Q9碎石"));
    EXPECT_EQ(m.value(QStringLiteral("YPGG")).toString(), QStringLiteral("5-25"));
    // Another date keeps the number taken with today's.
    const QString number = m.value(QStringLiteral("BH")).toString();
    m.setValue(QStringLiteral("RQ"), QDateTime(QDate(2020, 1, 2), QTime(8, 0)));
    f->spdSaveClick();
    // Looks the row up by the number noted before the date change; had the save renumbered the
    // record for 2020, the count would be 0.
    EXPECT_EQ(
        stored(QStringLiteral("select count(*) from QS_HSLTZ where BH = :b"), {{QStringLiteral("b"), number}})
            .toInt(),
        1);
}

}  // namespace
