// libFuzzer target: the loopback server's side of the wire. The input is what a client sends: a
// hello frame, then call frames, read as the server reads them; each call's request is
// unmarshalled with the request formats the server's handlers use (numbers, texts, arrays,
// records) and answered. A crash, leak, overflow or hang is a finding.
#include "loopback/ServerCall.h"
#include "wire/ByteBuffer.h"
#include "wire/Frame.h"
#include "wire/Marshaller.h"
#include "wire/Stream.h"

#include <concord/ConcordAttributes.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// The input as the client's side of a connection; what the server writes is dropped.
class InputStream : public ccore::Stream
{
public:
    InputStream(const uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    bool WriteAll(const void*, std::size_t) override { return true; }
    bool ReadAll(void* data, std::size_t size) override
    {
        if (size > m_size - m_offset)
            return false;
        std::memcpy(data, m_data + m_offset, size);
        m_offset += size;
        return true;
    }
    void Shutdown() override { m_offset = m_size; }

private:
    const uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_offset = 0;
};

// The request shapes of the server's handlers; the call owns what a read allocates.
void ReadRequest(loopback::ServerCall& call, uint8_t shape)
{
    int32_t number = 0;
    int32_t other = 0;
    switch (shape % 6) {
    case 0:
        (void)call.Read("%n", &number);
        break;
    case 1:
        (void)call.Read("%O%n%n", nullptr, nullptr, &number, &other);
        break;
    case 2: {
        char* text = nullptr;
        if (call.Read("%O%08s", nullptr, nullptr, &text) == 0)
            call.Reply("%n%0s", 0, text);
        break;
    }
    case 3: {
        uint8_t* bytes = nullptr;
        int32_t count = 0;
        int32_t* allocated = nullptr;
        if (call.Read("%O%8n%0n@8i", nullptr, nullptr, &allocated, &bytes, 1, &count) == 0) {
            int32_t sum = 0;
            for (int32_t i = 0; i < count; ++i)
                sum += bytes[i];
            call.Reply("%n%0n", 0, &sum);
        }
        break;
    }
    case 4: {
        char** texts = nullptr;
        int32_t count = 0;
        (void)call.Read("%O%0n@08*s", nullptr, nullptr, &texts, 1, &count);
        break;
    }
    default: {
        ConcordAttributes* list = nullptr;
        if (call.Read("%O%08*{", nullptr, nullptr, &list, g_ConcordAttributes_fmt,
                      g_ConcordAttributes_offsets) == 0) {
            call.Reply("%n%0*{", 0, list, g_ConcordAttributes_fmt, g_ConcordAttributes_offsets);
        }
        break;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size > 1 << 20)
        return 0;
    InputStream stream(data, size);
    ccore::Frame frame;
    ccore::HelloFrame hello;
    if (!ccore::ReadFrame(stream, frame) || !ccore::DecodeHello(frame, hello))
        return 0;
    ccore::ByteWriter reply;
    ccore::AllocationList requestBlocks;
    while (ccore::ReadFrame(stream, frame)) {
        ccore::CallFrame request;
        if (frame.kind != ccore::FrameKind::Call || !ccore::DecodeCall(frame, request))
            break;
        const std::string name(request.name);
        loopback::ServerCall call(name, 1, request.payload, request.payloadSize, reply,
                                  requestBlocks);
        const uint8_t shape = request.name.empty() ? 0 : static_cast<uint8_t>(request.name[0]);
        ReadRequest(call, shape);
        (void)ccore::WriteReplyFrame(stream, frame.callId, 0, call.ReplyPayload(),
                                     call.ReplySize(), call.HasReply());
    }
    return 0;
}
