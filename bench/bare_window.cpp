// The yardstick the window figures are held against: a bare Qt Widgets window started, shown and
// painted once (offscreen), then ended. tools/bench.sh times the whole process beside each run of
// a benchmark, so that a slower or busier machine moves both and their ratio holds.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QWidget window;
    window.resize(400, 300);
    window.show();
    window.grab();
    return 0;
}
