// The window's own costs, each beside the cost of Qt's stock widgets doing
// the same with nothing else, so that the ratio shows what the window adds.
// Run offscreen: QT_QPA_PLATFORM=offscreen build/bench/window_bench
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QWidget>

#include <fstream>
#include <memory>

#include "Appearance.h"
#include "Main.h"

namespace {

QString Remark(qsizetype size)
{
    QString text;
    while (text.size() < size)
        text += QStringLiteral("cabo passado pelo forro ");
    text.truncate(size);
    return text;
}

// Baixa clicked on the FTTH page with a remark of the given size, up to the
// closing box painted.
void BM_BaixaToPaintedBox(benchmark::State& state)
{
    TfrmMain window;
    window.show();
    window.findChild<QLineEdit*>(QStringLiteral("edtObs"))->setText(Remark(state.range(0)));
    auto* baixa = window.findChild<QPushButton*>(QStringLiteral("btnBaixa"));
    auto* box = window.findChild<QPlainTextEdit*>(QStringLiteral("memBaixa"));
    for (auto _ : state) {
        baixa->click();
        box->viewport()->repaint();
    }
}
BENCHMARK(BM_BaixaToPaintedBox)->Arg(100)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// The same lines into a stock QPlainTextEdit with the closing box's size,
// font and settings.
void BM_StockBoxSameLines(benchmark::State& state)
{
    TfrmMain window;
    window.show();
    window.findChild<QLineEdit*>(QStringLiteral("edtObs"))->setText(Remark(state.range(0)));
    window.findChild<QPushButton*>(QStringLiteral("btnBaixa"))->click();
    const auto* closing = window.findChild<QPlainTextEdit*>(QStringLiteral("memBaixa"));
    const QStringList lines = closing->toPlainText().split(QLatin1Char('\n'));

    QWidget host;
    host.resize(751, 602);
    host.setFont(window.font());
    QPlainTextEdit box(&host);
    box.setGeometry(367, 40, 350, 473);
    box.setReadOnly(true);
    box.setTextInteractionFlags(closing->textInteractionFlags());
    box.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    host.show();
    for (auto _ : state) {
        box.clear();
        for (const QString& line : lines)
            box.appendPlainText(line);
        box.viewport()->repaint();
    }
}
BENCHMARK(BM_StockBoxSameLines)->Arg(100)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void BM_WindowCreation(benchmark::State& state)
{
    for (auto _ : state) {
        TfrmMain window;
        window.show();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_WindowCreation)->Unit(benchmark::kMillisecond);

long ResidentKiB()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * 4;
}

// Resident memory after 10,000 Baixa clicks against after the first 100.
void BM_MemoryOverTenThousandBaixa(benchmark::State& state)
{
    for (auto _ : state) {
        TfrmMain window;
        window.show();
        window.findChild<QLineEdit*>(QStringLiteral("edtObs"))->setText(Remark(200));
        auto* baixa = window.findChild<QPushButton*>(QStringLiteral("btnBaixa"));
        for (int i = 0; i < 100; ++i)
            baixa->click();
        const long warm = ResidentKiB();
        for (int i = 0; i < 10'000; ++i)
            baixa->click();
        state.counters["growth_KiB"] = double(ResidentKiB() - warm);
    }
}
BENCHMARK(BM_MemoryOverTenThousandBaixa)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    InstallAppearance();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
