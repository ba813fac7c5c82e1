// The dispatch layer: the conversions every control applies to its arguments, the errors of a call
// through an empty slot, and the control registry with a driver plug-in found by its ProgID.
#include "TerminalControl.h"
#include "ControlRegistry.h"
#include "EnvGuard.h"
#include "Settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using namespace Terminals;

namespace {

// The ProgID the test plug-in serves in this exact spelling; the tests below compare a control's
// reported ProgID against it after looking it up in other letter cases.
const QString Echo = QStringLiteral("HrTest.EchoTerminal");

// The error number a call raises, or 0.
qint32 errorOf(const std::function<void()> &call)
{
    // Only DispatchError is caught, so any other exception leaves the test and fails it; a call
    // that returns normally yields 0, which the tables below use to mean "no error expected".
    try {
        call();
    } catch (const DispatchError &e) {
        return e.number();
    }
    return 0;
}

} // namespace

TEST(CorvaneDispatchValues, ConversionsFollowTheAutomationRules)
{
    // Each row pairs an input with either the expected int32 or the expected error number; int32
    // is only compared when error is 0.
    struct Row {
        const char *what;
        QVariant value;
        qint32 int32; // expected, when error is 0
        qint32 error;
    };
    // Worked cases: " 4370 " is read as 4370 despite the spaces, 2.5 rounds to the even 2 rather
    // than 3, and 3.0e9 lies above the int32 limit of 2147483647, so it overflows instead of being
    // cut.
    const Row rows[] = {
        {"number text", QStringLiteral(" 4370 "), 4370, 0},
        {"True is -1", true, -1, 0},
        {"empty is 0", QVariant(), 0, 0},
        {"half rounds to even", 2.5, 2, 0},
        {"not a number", QStringLiteral("COM1"), 0, DispatchError::TypeMismatch},
        {"beyond int32", 3.0e9, 0, DispatchError::Overflow},
        {"an object is no number", QVariant::fromValue(ControlPtr()), 0, DispatchError::TypeMismatch},
    };
    for (const Row &row : rows) {
        qint32 got = 0;
        // The conversion runs inside errorOf so that a throwing row reports its number instead of
        // aborting the loop; got keeps 0 when the conversion throws.
        EXPECT_EQ(errorOf([&] { got = Variant::toInt32(row.value); }), row.error) << row.what;
        if (row.error == 0) {
            EXPECT_EQ(got, row.int32) << row.what;
        }
    }
    // The narrower types check their own ranges: 40000 is above the int16 limit of 32767, and -1
    // is below the byte range, whose top, 255, still converts.
    EXPECT_EQ(errorOf([] { Variant::toInt16(40000); }), DispatchError::Overflow);
    EXPECT_EQ(errorOf([] { Variant::toByte(-1); }), DispatchError::Overflow);
    EXPECT_EQ(Variant::toByte(255), 255);
    // -1 and the text "True" both read as true and "0" as false, but a word such as "yes" is a
    // type mismatch rather than false.
    EXPECT_TRUE(Variant::toBool(-1));
    EXPECT_TRUE(Variant::toBool(QStringLiteral("True")));
    EXPECT_FALSE(Variant::toBool(QStringLiteral("0")));
    EXPECT_EQ(errorOf([] { Variant::toBool(QStringLiteral("yes")); }), DispatchError::TypeMismatch);
    // A boolean becomes the capitalized word "False", not "0" or "false".
    EXPECT_EQ(Variant::toText(false), QStringLiteral("False"));
    // EnrollData values and plain numbers do not convert into each other in either direction.
    EXPECT_EQ(errorOf([] { Variant::toText(QVariant::fromValue(EnrollData(512, 7))); }), DispatchError::TypeMismatch);
    EXPECT_EQ(errorOf([] { Variant::toEnrollData(7); }), DispatchError::TypeMismatch);
}

TEST(CorvaneRegistry, UnservedProgIdLeavesTheSlotEmptyAndACallThroughItRaises91)
{
    const ControlRegistry registry; // a plain registry serves nothing, no simulator either
    EXPECT_FALSE(registry.serves(QStringLiteral("zkemkeeperCtl.CZKEM")));
    // An unserved ProgID gives no control at all, not an error; the failure only shows when
    // something is called through the empty slot.
    const ControlPtr slot = registry.create(QStringLiteral("zkemkeeperCtl.CZKEM"));
    EXPECT_EQ(slot, nullptr);

    // The four ways of reaching a control (invoke by dispatch id, property get, property put,
    // invoke by name) must each fail the same way on an empty slot.
    const std::function<void()> calls[] = {
        [&] { invoke(slot, 27, {Argument::byValue(1)}); },
        [&] { getProperty(slot, 1); },
        [&] { putProperty(slot, 1, Argument::byValue(true)); },
        [&] { invokeByName(slot, QStringLiteral("OpenCommPort"), {Argument::byReference(1)}); },
    };
    for (const auto &call : calls) {
        try {
            call();
            // Reached only when the call did not throw; the loop then goes on to the next call.
            ADD_FAILURE() << "no error";
        } catch (const DispatchError &e) {
            EXPECT_EQ(e.number(), 91);
            EXPECT_EQ(e.text(), QStringLiteral("Object variable or With block variable not set"));
        }
    }
}

TEST(CorvaneRegistry, DriverPluginIsFoundByItsProgIdAndWritesOnlyByReferenceArguments)
{
    // Points HR_TERMINAL_DRIVERS at the folder named by HR_TEST_DRIVER_DIR, where the test plug-in
    // is built, so installed() finds it.
    const EnvGuard env("HR_TERMINAL_DRIVERS", HR_TEST_DRIVER_DIR);
    const ControlRegistry registry = ControlRegistry::installed();
    // HrTest.Unmade is listed because the plug-in's metadata names it, even though create() in the
    // plug-in makes nothing for it.
    EXPECT_EQ(registry.progIds(), (QStringList{Echo, QStringLiteral("HrTest.Unmade"), QStringLiteral("zkemkeeperCtl.CZKEM")}));
    EXPECT_EQ(registry.create(QStringLiteral("zkemkeeperCtl.CZKEM"))->progId(), QStringLiteral("zkemkeeperCtl.CZKEM"));
    ASSERT_TRUE(registry.serves(QStringLiteral("hrtest.echoterminal"))); // ProgIDs ignore case

    // The lookup ignores case, yet the control reports the plug-in's own spelling, because the
    // plug-in builds it from its served string.
    const ControlPtr echo = registry.create(QStringLiteral("HRTEST.ECHOTERMINAL"));
    ASSERT_NE(echo, nullptr);
    EXPECT_EQ(echo->progId(), Echo);

    // "21" is converted by toInt32 inside the echo control and doubled to 42, which is written
    // back only into the by-reference slot.
    Arguments args{Argument::byValue(QStringLiteral("21")), Argument::byReference(0)};
    EXPECT_TRUE(Variant::toBool(invoke(echo, 1, args)));
    EXPECT_EQ(args[1].value.toInt(), 42);
    Arguments byValue{Argument::byValue(21), Argument::byValue(0)};
    // With both arguments passed by value, the echo control leaves the second argument's value at
    // 0.
    invoke(echo, 1, byValue);
    EXPECT_EQ(byValue[1].value.toInt(), 0);

    // The plug-in's own errors reach the caller with their numbers.
    EXPECT_EQ(errorOf([&] { invoke(echo, 2, {}); }), DispatchError::MemberNotFound);
    // The echo control wants exactly two arguments; one argument gives BadArgumentCount rather
    // than MemberNotFound.
    EXPECT_EQ(errorOf([&] { invoke(echo, 1, {Argument::byValue(1)}); }), DispatchError::BadArgumentCount);
    // EchoControl defines no properties, so reading one ends in MemberNotFound.
    EXPECT_EQ(errorOf([&] { echo->getProperty(1); }), DispatchError::MemberNotFound);

    // Named in the metadata but not made by the plug-in: the slot stays empty.
    EXPECT_EQ(registry.create(QStringLiteral("HrTest.Unmade")), nullptr);
}

TEST(CorvaneRegistry, PluginFolderSkipsWhatIsNoDriverAndKeepsFactoriesAddedInCode)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The first file in the driver folder is taken to be the plug-in and copied into a fresh
    // folder, next to a file that only looks like a library by its name.
    const QString plugin = QDir(QStringLiteral(HR_TEST_DRIVER_DIR)).entryList(QDir::Files).value(0);
    ASSERT_FALSE(plugin.isEmpty());
    ASSERT_TRUE(QFile::copy(QStringLiteral(HR_TEST_DRIVER_DIR "/") + plugin, dir.filePath(plugin)));
    QFile junk(dir.filePath(QStringLiteral("libjunk.so")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a library");
    junk.close();

    ControlRegistry registry;
    bool ownFactoryUsed = false;
    // A factory added in code before loading; it returns nullptr but records that it was asked.
    registry.add(Echo, [&]() -> ControlPtr {
        ownFactoryUsed = true;
        return nullptr;
    });
    QStringList errors;
    // The plug-in names three ProgIDs but Echo is already taken by the code factory, so only two
    // are new; the junk file adds no error.
    EXPECT_EQ(registry.loadPlugins(dir.path(), &errors), 2); // HrTest.Unmade and the vendor's are new
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    // The code factory wins over the plug-in for the same ProgID.
    registry.create(Echo);
    EXPECT_TRUE(ownFactoryUsed);

    // A folder that does not exist loads nothing, and the error list may be left out.
    EXPECT_EQ(ControlRegistry().loadPlugins(dir.filePath(QStringLiteral("missing"))), 0);
}

// The driver folder is the one beside the library file, or HR_TERMINAL_DRIVERS; the HR programs'
// settings file, which may name a folder and a port map, is not read.
TEST(CorvaneRegistry, DriverFolderIsBesideTheLibraryAndNoSettingOfTheProgramsIsRead)
{
    QTemporaryDir config;
    const EnvGuard configDir("HR_CONFIG_DIR", config.path().toUtf8());
    {
        // The settings file names the test driver folder and a port map; the checks below show
        // that neither is used.
        QFile ini(config.filePath(QStringLiteral("hr-office.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QByteArrayLiteral("[terminals]\ndriver_dir=" HR_TEST_DRIVER_DIR "\n[corvane]\ncomm_ports=1=/dev/ttyUSB7\n"));
    }
    {
        // Both variables are unset for this block, so only the file could supply a folder or a
        // port map.
        const EnvGuard env("HR_TERMINAL_DRIVERS", {}, true);
        const EnvGuard ports("CORVANE_COMM_PORTS", {}, true);
        // Without HR_TERMINAL_DRIVERS, the folder is the fallback passed in (the one beside the
        // library), not the one in the file.
        EXPECT_EQ(Settings::terminalDriverDir(QStringLiteral("/opt/x/hr-office/terminal-drivers")),
                  QStringLiteral("/opt/x/hr-office/terminal-drivers"));
        EXPECT_EQ(Settings::corvaneCommPorts(), QString());
        EXPECT_FALSE(ControlRegistry::installed().serves(Echo)) << "the settings file's folder is not read";
    }
    // Once set, HR_TERMINAL_DRIVERS wins over the fallback argument.
    const EnvGuard env("HR_TERMINAL_DRIVERS", HR_TEST_DRIVER_DIR);
    EXPECT_EQ(Settings::terminalDriverDir(QStringLiteral("/opt/x")), QStringLiteral(HR_TEST_DRIVER_DIR));
    EXPECT_TRUE(ControlRegistry::installed().serves(Echo));
    // "1" switches simulation on.
    const EnvGuard simulate("CORVANE_SIMULATE", "1");
    EXPECT_TRUE(Settings::corvaneSimulate());
    // A second guard on the same variable: "yes" does not count as on.
    const EnvGuard other("CORVANE_SIMULATE", "yes");
    EXPECT_FALSE(Settings::corvaneSimulate());
}
