// The cost of composing a closing text, with typical and with huge fields.
#include <benchmark/benchmark.h>

#include "baixa.h"

using namespace quintaro;

namespace {

// Times ComposeBaixa for the FTTH tab and the skInstMud kind on two sets of fields: Typical() as
// it stands, and the same set with four texts grown to 100,000 code units. Both build their fields
// before the loop, so only composing is timed.
TBaixaFields Typical()
{
    TBaixaFields f;
    f.Tecnico = u"João da Silva";
    f.MatRet = u"ONU antiga";
    f.MatUtil = u"ONU, 30 m de drop, 2 conectores";
    f.PAC = u"PAC-123";
    f.Porta = u"7";
    f.LuzPoste = u"19,5";
    f.LuzInterna = u"20,1";
    f.LuzSistema = u"21";
    f.Latitude = u"912345";
    f.Longitude = u"054321";
    f.Down1 = u"512";
    f.Up1 = u"256";
    f.Down2 = u"498";
    f.Up2 = u"250";
    f.Media = u"505";
    f.Obs = u"Cliente pediu o roteador na sala";
    return f;
}

void BM_ComposeTypical(benchmark::State& state)
{
    const TBaixaFields f = Typical();
    for (auto _ : state)
        benchmark::DoNotOptimize(ComposeBaixa(tabFTTH, skInstMud, f));
}
BENCHMARK(BM_ComposeTypical);

void BM_ComposeHugeFields(benchmark::State& state)
{
    TBaixaFields f = Typical();
    const Text huge(100'000, u'x');
    f.Tecnico = f.MatUtil = f.Obs = f.Media = huge;
    for (auto _ : state)
        benchmark::DoNotOptimize(ComposeBaixa(tabFTTH, skInstMud, f));
    // Counts the four huge fields alone, 4 * 100,000 * 2 = 800,000 bytes an iteration; the short
    // fields and fixed texts are left out.
    state.SetBytesProcessed(state.iterations() * 4 * huge.size() * sizeof(char16_t));
}
BENCHMARK(BM_ComposeHugeFields);

}  // namespace

BENCHMARK_MAIN();
