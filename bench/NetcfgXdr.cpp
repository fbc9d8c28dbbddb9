/*
 * Each filter here works in both directions: the operation stored in the XDR stream decides
 * whether a field is written from memory or read into it, so one chain of calls serves as encoder
 * and decoder. XdrTcpipSettings is the entry point and descends through filters for nested records
 * down to the integer, byte, opaque and text primitives. The order of the calls is the wire
 * layout, so swapping two of them changes the format for both sides. A false from a primitive
 * stops the && chain or loop it is in and travels up to the caller.
 */
#include "NetcfgXdr.h"

#include "XdrText.h"

#include <cstddef>

namespace {

// The longest MAC-filter text the filters accept.
constexpr u_int MaxText = 4096;

bool Int(XDR* xdr, int32_t* value)
{
    return xdr_int32_t(xdr, value);
}

bool Byte(XDR* xdr, uint8_t* value)
{
    return xdr_u_char(xdr, value);
}

// The cast is needed because xdr_char takes a plain char pointer, a distinct type from int8_t of
// the same size.
bool SignedByte(XDR* xdr, int8_t* value)
{
    return xdr_char(xdr, reinterpret_cast<char*>(value));
}

// The array is taken by reference so that N comes from its type. No count goes on the wire, so
// reader and writer must agree on N.
template <typename T, std::size_t N> bool Ints(XDR* xdr, T (&values)[N])
{
    for (T& value : values)
        if (!Int(xdr, &value))
            return false;
    return true;
}

// The filter receives a pointer to one element, which lets record filters and NullableText be
// passed in unchanged.
template <typename T, std::size_t N, typename Filter>
bool Each(XDR* xdr, T (&values)[N], Filter filter)
{
    for (T& value : values)
        if (!filter(xdr, &value))
            return false;
    return true;
}

// Binds the length limit, giving the two-argument shape that Each calls.
bool NullableText(XDR* xdr, char** text)
{
    return XdrNullableText(xdr, text, MaxText);
}

// The bytes member must stay an array, since sizeof sets the wire length. xdr_opaque writes no
// length and pads to a multiple of four.
bool Control(XDR* xdr, CONCORD_NETCFG_TCPIP_CFG_OBJ_CTL* control)
{
    return Int(xdr, &control->state) && xdr_opaque(xdr, reinterpret_cast<char*>(control->bytes),
                                                  sizeof control->bytes);
}

bool Object(XDR* xdr, CONCORD_NETCFG_TCPIP_CFG_OBJ* object)
{
    return Control(xdr, &object->control) && Int(xdr, &object->value);
}

// The text goes out as its whole fixed array, not as an XDR string, so bytes behind a terminator
// travel too and no length precedes it.
bool TextObject(XDR* xdr, CONCORD_NETCFG_TCPIP_STR31_OBJ* object)
{
    return Control(xdr, &object->control) && xdr_opaque(xdr, object->text, sizeof object->text);
}

bool StatePhysical(XDR* xdr, CONCORD_NETCFG_TCPIP_CFG_DYN_PHYS* physical)
{
    return Object(xdr, &physical->object1) && Object(xdr, &physical->object2);
}

// objectPairs has two dimensions while Object takes a single record, so its two rows are passed to
// Each one after the other.
bool State(XDR* xdr, CONCORD_NETCFG_TCPIP_CFG_DYN* state)
{
    return Each(xdr, state->physical, StatePhysical) && Object(xdr, &state->object1) &&
           Object(xdr, &state->object2) && Object(xdr, &state->object3) &&
           TextObject(xdr, &state->text1) && TextObject(xdr, &state->text2) &&
           Ints(xdr, state->numbers) && Each(xdr, state->objectPairs[0], Object) &&
           Each(xdr, state->objectPairs[1], Object) && Int(xdr, &state->number) &&
           Each(xdr, state->objects, Object);
}

bool Pair(XDR* xdr, int32_t* first, int32_t* second)
{
    return Int(xdr, first) && Int(xdr, second);
}

// Nine integers in a row, 36 bytes on the wire; PortEntry puts its kind in front, which makes 40
// bytes per entry.
bool PortInfo(XDR* xdr, CONCORD_NETCFG_PORTINFO* info)
{
    return Int(xdr, &info->port) && Pair(xdr, &info->range.number1, &info->range.number2) &&
           Pair(xdr, &info->map.number1, &info->map.number2) &&
           Pair(xdr, &info->rangeMap.range1.number1, &info->rangeMap.range1.number2) &&
           Pair(xdr, &info->rangeMap.range2.number1, &info->rangeMap.range2.number2);
}

bool PortEntry(XDR* xdr, CONCORD_NETCFG_IPPORTSENTRY* entry)
{
    return Int(xdr, &entry->kind) && PortInfo(xdr, &entry->info);
}

bool Ports(XDR* xdr, CONCORD_NETCFG_IPPORTS* ports)
{
    // The ports are separate members, not an array, so this table supplies the order. Its 19
    // entries take 76 bytes, four for each.
    int8_t* const fields[] = {&ports->port1,  &ports->port2,  &ports->port3,  &ports->port4,
                              &ports->port5,  &ports->port6,  &ports->port7,  &ports->port8,
                              &ports->port9,  &ports->port10, &ports->port11, &ports->port12,
                              &ports->port13, &ports->port14, &ports->port15, &ports->port16,
                              &ports->port17, &ports->port18, &ports->port19};
    for (int8_t* field : fields)
        if (!SignedByte(xdr, field))
            return false;
    return true;
}

bool PortFilter(XDR* xdr, CONCORD_NETCFG_PORTFILTER* filter)
{
    CONCORD_NETCFG_OTHERPORTS& other = filter->otherPorts;
    return Ports(xdr, &filter->ports) && Ints(xdr, filter->numbers) &&
           Pair(xdr, &other.number1, &other.number2) && Each(xdr, other.entries, PortEntry);
}

bool AutoIp(XDR* xdr, CONCORD_NETCFG_AUTOIP_CFG* autoIp)
{
    // Flags go first, then numbers: 8 and 7 units of four bytes, 60 bytes in all. The order within
    // each table is the wire order.
    uint8_t* const flags[] = {&autoIp->flag1, &autoIp->flag2, &autoIp->flag3, &autoIp->flag4,
                              &autoIp->flag5, &autoIp->flag6, &autoIp->flag7, &autoIp->flag8};
    int32_t* const numbers[] = {&autoIp->number1, &autoIp->number2, &autoIp->number3,
                                &autoIp->number4, &autoIp->number5, &autoIp->number6,
                                &autoIp->number7};
    for (uint8_t* flag : flags)
        if (!Byte(xdr, flag))
            return false;
    for (int32_t* number : numbers)
        if (!Int(xdr, number))
            return false;
    return true;
}

bool SettingsPhysical(XDR* xdr, CONCORD_NETCFG_TCPIP_CFG_PHYS* physical)
{
    return Pair(xdr, &physical->number1, &physical->number2) &&
           PortFilter(xdr, &physical->portFilter) && AutoIp(xdr, &physical->autoIp);
}

bool Address(XDR* xdr, CONCORD_NETCFG_NETCFG_IPADDR* address)
{
    return Pair(xdr, &address->number1, &address->number2);
}

bool Tcpip(XDR* xdr, CONCORD_NETCFG_NETCFG_TCPIP* tcpip)
{
    return Byte(xdr, &tcpip->flag) && Pair(xdr, &tcpip->number1, &tcpip->number2) &&
           Each(xdr, tcpip->addresses, Address) && Int(xdr, &tcpip->number3) &&
           Ints(xdr, tcpip->numbers);
}

bool IpFilter(XDR* xdr, CONCORD_NETCFG_NETCFG_IPFILTER* filter)
{
    return Pair(xdr, &filter->number1, &filter->number2) && Int(xdr, &filter->number3);
}

bool MacFilter(XDR* xdr, CONCORD_NETCFG_MACFILTER_INFO* filter)
{
    return Byte(xdr, &filter->flag) && Int(xdr, &filter->number) &&
           Each(xdr, filter->addresses, NullableText);
}

} // namespace

// && runs left to right, which fixes the order of the fields. When decoding fails part way, the
// fields before the failure have already been overwritten, so a false result means the record must
// not be used.
bool XdrTcpipSettings(XDR* xdr, CONCORD_NETCFG_TCPIP_CFG* settings)
{
    return Each(xdr, settings->physical, SettingsPhysical) && Byte(xdr, &settings->flag1) &&
           Int(xdr, &settings->number1) && State(xdr, &settings->state) &&
           Each(xdr, settings->tcpip, Tcpip) && Byte(xdr, &settings->flag2) &&
           Byte(xdr, &settings->flag3) && Int(xdr, &settings->number2) &&
           Ports(xdr, &settings->ports) && Each(xdr, settings->ipFilters, IpFilter) &&
           Byte(xdr, &settings->flag4) && MacFilter(xdr, &settings->macFilter);
}
