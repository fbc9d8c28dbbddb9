/*
 * Builds UTF-8 sample text of an exact size from a sentence table, and wraps one iconv descriptor.
 * The wrapper opens the descriptor in its constructor, resets it before each conversion and closes
 * it in its destructor; a failed open or conversion throws std::runtime_error.
 */
#include "TextBenchSupport.h"

#include <iterator>
#include <stdexcept>

namespace {

const char* const Sentences[] = {
    "The quick brown fox jumps over the lazy dog; the job waits in the print queue. ",
    "Größenänderung der Seiten: überprüfen Sie die Papierzufuhr und den Hefter. ",
    "Impression recto verso : sélectionnez le bac d'alimentation et l'agrafage. ",
    "Η γρήγορη καφέ αλεπού πηδάει πάνω από τον τεμπέλη σκύλο. ",
    "Съешь же ещё этих мягких французских булок да выпей чаю. ",
    "印刷ジョブはキューで待機しています。用紙トレイを確認してください。",
    "打印作业正在队列中等待，请检查纸盒和装订器。",
    "인쇄 작업이 대기열에서 기다리고 있습니다. ",
    "مهمة الطباعة في انتظار الطابور. ",
    "🖨️ 📄 ✅ 🚀 ",
};

} // namespace

std::string MakeMixedText(std::size_t sizeBytes)
{
    std::string text;
    text.reserve(sizeBytes);
    for (std::size_t i = 0;; ++i) {
        const std::string sentence = Sentences[i % std::size(Sentences)];
        // Stops at the first sentence that does not fit, so no UTF-8 character is cut: 100 bytes
        // hold the first sentence's 79 and 21 blanks.
        if (text.size() + sentence.size() > sizeBytes)
            break;
        text += sentence;
    }
    text.resize(sizeBytes, ' ');
    return text;
}

Iconv::Iconv(const char* to, const char* from) : m_converter(iconv_open(to, from))
{
    if (m_converter == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error("iconv_open failed");
}

Iconv::~Iconv()
{
    iconv_close(m_converter);
}

std::size_t Iconv::Convert(const void* input, std::size_t inputBytes, void* output,
                           std::size_t outputBytes)
{
    // Puts the descriptor back in its initial state, so nothing carries over from an earlier call,
    // even one that threw.
    iconv(m_converter, nullptr, nullptr, nullptr, nullptr);
    char* in = static_cast<char*>(const_cast<void*>(input));
    char* out = static_cast<char*>(output);
    std::size_t outLeft = outputBytes;
    // A full output buffer also returns -1, so too little room throws instead of yielding a
    // shortened result.
    if (iconv(m_converter, &in, &inputBytes, &out, &outLeft) == static_cast<std::size_t>(-1))
        throw std::runtime_error("iconv failed");
    return outputBytes - outLeft;
}

std::string Iconv::ConvertToNewString(std::wstring_view text)
{
    std::string encoded(text.size() * 4, '\0');
    encoded.resize(Convert(text.data(), text.size() * sizeof(wchar_t), encoded.data(),
                           encoded.size()));
    return encoded;
}
