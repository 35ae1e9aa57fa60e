#include "waitlimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Files = QMap<QString, QByteArray>;

constexpr qint64 gib = 1024LL * 1024 * 1024;

QByteArray bytes(qint64 count) {
    return QByteArray::number(count) + '\n';
}

// A machine's /proc and /sys/fs/cgroup as far as the count reads them: the process's control
// groups, the free memory and the groups' files, under `folder`.
bool writeMachine(const QString& folder, const Files& files) {
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        const QString path = folder + u'/' + it.key();
        QFile file(path);
        if (!QDir().mkpath(QFileInfo(path).path()) || !file.open(QIODevice::WriteOnly) ||
            file.write(it.value()) != it.value().size())
            return false;
    }
    return true;
}

} // namespace

// How many tests ./test and tools/sanitize.sh run at once on a machine of a given shape: its
// processors, its free memory and the limits a container's control group sets on both.
class TestJobsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void followsTheMachineAndItsContainer_data();
    void followsTheMachineAndItsContainer();
};

void TestJobsTest::followsTheMachineAndItsContainer_data() {
    QTest::addColumn<int>("processors");
    QTest::addColumn<int>("megabytesATest");
    QTest::addColumn<Files>("files");
    QTest::addColumn<int>("jobs");

    const QByteArray plenty = "MemAvailable:   67108864 kB\n"; // 64 GB
    const QByteArray v2 = "0::/ci/job\n";
    const QByteArray v1 = "12:memory:/docker/ci\n4:cpu,cpuacct:/docker/ci\n0::/\n";
    const auto row = [&](const char* name, int processors, int megabytes, Files files, int jobs) {
        files.insert(QStringLiteral("proc/meminfo"), files.value("proc/meminfo", plenty));
        QTest::newRow(name) << processors << megabytes << files << jobs;
    };
    // Eight a processor, at most 64, no more than the memory holds.
    row("no control groups", 4, 200, {}, 32);
    row("no limits set", 4, 200,
        {{"proc/self/cgroup", v2},
         {"cgroup/ci/job/cpu.max", "max 100000\n"},
         {"cgroup/ci/job/memory.max", "max\n"},
         {"cgroup/ci/job/memory.current", bytes(gib)}},
        32);
    row("at most 64", 16, 200, {}, 64);
    row("the machine's free memory", 16, 200, {{"proc/meminfo", "MemAvailable: 1048576 kB\n"}}, 5);
    // cgroup v2.
    row("a quota of two processors", 64, 200,
        {{"proc/self/cgroup", v2}, {"cgroup/ci/job/cpu.max", "200000 100000\n"}}, 16);
    row("a quota of part of a processor, rounded up", 64, 200,
        {{"proc/self/cgroup", v2}, {"cgroup/ci/job/cpu.max", "150000 100000\n"}}, 16);
    row("a quota above the processors there are", 2, 200,
        {{"proc/self/cgroup", v2}, {"cgroup/ci/job/cpu.max", "800000 100000\n"}}, 16);
    row("the tightest quota of the groups above", 64, 200,
        {{"proc/self/cgroup", v2},
         {"cgroup/ci/job/cpu.max", "max 100000\n"},
         {"cgroup/ci/cpu.max", "300000 100000\n"},
         {"cgroup/cpu.max", "800000 100000\n"}},
        24);
    row("a memory limit less its use", 64, 200,
        {{"proc/self/cgroup", v2},
         {"cgroup/ci/job/memory.max", bytes(2 * gib)},
         {"cgroup/ci/job/memory.current", bytes(gib / 2)}},
        7);
    row("a memory limit used up", 64, 200,
        {{"proc/self/cgroup", v2},
         {"cgroup/ci/memory.max", bytes(gib)},
         {"cgroup/ci/memory.current", bytes(gib)}},
        1);
    row("a memory limit above the free memory", 64, 200,
        {{"proc/self/cgroup", v2},
         {"cgroup/ci/job/memory.max", bytes(64 * gib)},
         {"cgroup/ci/job/memory.current", bytes(0)},
         {"proc/meminfo", "MemAvailable: 2097152 kB\n"}},
        10);
    // The group's path as the machine names it, its own folder the root of the container's view.
    row("a container's own view of its group", 64, 200,
        {{"proc/self/cgroup", "0::/system.slice/docker-1.scope\n"},
         {"cgroup/cpu.max", "200000 100000\n"}},
        16);
    // cgroup v1, each controller in a hierarchy of its own.
    row("a v1 quota of three processors", 64, 200,
        {{"proc/self/cgroup", v1},
         {"cgroup/cpu,cpuacct/docker/ci/cpu.cfs_quota_us", "300000\n"},
         {"cgroup/cpu,cpuacct/docker/ci/cpu.cfs_period_us", "100000\n"}},
        24);
    row("no v1 quota", 4, 200,
        {{"proc/self/cgroup", v1},
         {"cgroup/cpu,cpuacct/docker/ci/cpu.cfs_quota_us", "-1\n"},
         {"cgroup/cpu,cpuacct/docker/ci/cpu.cfs_period_us", "100000\n"},
         {"cgroup/memory/docker/ci/memory.limit_in_bytes", "9223372036854771712\n"},
         {"cgroup/memory/docker/ci/memory.usage_in_bytes", bytes(gib)}},
        32);
    row("a v1 memory limit less its use", 64, 200,
        {{"proc/self/cgroup", v1},
         {"cgroup/memory/docker/ci/memory.limit_in_bytes", bytes(3 * gib)},
         {"cgroup/memory/docker/ci/memory.usage_in_bytes", bytes(gib)}},
        10);
}

void TestJobsTest::followsTheMachineAndItsContainer() {
    QFETCH(int, processors);
    QFETCH(int, megabytesATest);
    QFETCH(Files, files);
    QFETCH(int, jobs);
    QTemporaryDir machine;
    QVERIFY(writeMachine(machine.path(), files));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("KRV_TEST_JOBS"));
    env.insert(QStringLiteral("KRV_PROC_ROOT"), machine.filePath(QStringLiteral("proc")));
    env.insert(QStringLiteral("KRV_CGROUP_ROOT"), machine.filePath(QStringLiteral("cgroup")));
    // The processors this process may run on, as nproc counts them: it takes that variable's
    // word for it.
    env.insert(QStringLiteral("OMP_NUM_THREADS"), QString::number(processors));
    QProcess count;
    count.setProcessEnvironment(env);
    count.start(QStringLiteral(KRV_SOURCE_DIR "/tools/testjobs.sh"),
                {QString::number(megabytesATest)});
    QVERIFY(count.waitForFinished(krv::test::waitLimitMs()));
    const QByteArray errors = count.readAllStandardError();
    QVERIFY2(count.exitStatus() == QProcess::NormalExit && count.exitCode() == 0,
             errors.constData());
    QCOMPARE(errors, QByteArray());
    QCOMPARE(count.readAllStandardOutput(), QByteArray::number(jobs) + '\n');
}

QTEST_GUILESS_MAIN(TestJobsTest)
#include "tst_testjobs.moc"
