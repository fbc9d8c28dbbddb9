#!/usr/bin/env python3
"""Generates the operation stub sets of one client library from its operation tables.

    stubgen.py --library NAME --version LITERAL --header OUT.h --frame OUT.cpp \
               [--fingerprints OUT.h] TABLE.ops=OUT.cpp [TABLE.ops=OUT.cpp ...]
    stubgen.py --library NAME --probes OUT.cpp TABLE.ops [TABLE.ops ...]

Each table also gets a header of its own (TABLE_stubs.h: its records and prototypes), which the
library's header includes, so that hand-written sources name the tables they use and compile
into any library built from those tables. The fingerprints file lists the remote operations'
fingerprints for the servers that answer the library (test peers).

A table (*.ops) describes one interface:

    interface NB 1 1                      name, API major and minor
    include "cbasic_types.h"              extra header for the generated source

    operation NB_spawn                    one operation (its symbol name)
      kind client                         remote | client | local | physical (default remote)
      target none                         handle | session | none (default handle)
      params ConcordNBBody fn, void* arg  C parameters between the handle and the ticket
      result void                         C result type (default ConcordResult)
      request "%O%n"                      request format (remote)
      reply "%n%08s"                      reply format (remote)
      copy "%v%v"                         pre-copy format (default: the request format)
      readback "%8v%8v"                   the read-back (copy) format the interface is known
                                          by; the table is refused when it differs from the
                                          twin derived from the pre-copy format
      wire QUOTE_SERVICE_query_api_version  name on the wire, in lastCall and of the spawned
                                          call (default: the symbol name, which in-process and
                                          bridge look-ups and traces always use); with the
                                          flag wire-only, on the wire alone
      version 1 2                         API major and minor of this operation alone (default:
                                          the interface's)
      fingerprints <32 hex> <32 hex>      remote operations
      flags no-bridge ...                 departures, see FLAGS
      plain-params ConcordSessionHandle* s  physical operations: the plain set's parameters when
                                          they differ from the physical set's (whose request
                                          its hand-written blocking half sends)
      plain-copy "%O"                     and the plain set's pre-copy format (default: none)

    enum ConcordResult                    an enumeration table
      0 CONCORD_RESULT_OK "Operation completed successfully."
      -120 CONCORD_RESULT_SFTP_ADDRBOOK_ERROR      (no description given)

    record ConcordServiceObj              a marshalled record: the struct and its tables
      format "%n%0s"                      the format the interface is known by (optional): the
                                          table is refused when the fields give another
                                          (their '#' marks may be left out)
      field "%0s" char* firstText         one field a line, in declaration order
      field "%n" int32_t firstNumber

Parameter annotations follow the name in brackets: [count=NAME] names the count of an array
(default: the parameter of the item before it), [extent=2x3] the extents of a fixed array, or
[extent=64] the fixed length of each entry of a counted array (the count counts entries),
[record=TYPE] the record type when the C type does not show it, [unsent] an output that the
request has no item for (not even an "%O" slot); the reply fills it, [size=NAME] the parameter
that holds the byte size of a caller's string buffer, [required] a pointer parameter the public
entry refuses when null (-1, before anything is copied or started), [inout] a record sent
through a pointer
that the reply fills in place, or a client operation's buffer that its blocking half writes
into: the body keeps the caller's own, while the other inputs are the copies, [in] a number
sent through a pointer ("%0*n") that the reply does not fill: it is no output, its pre-copy is
read back as "%08*n" and the call works on that copy.

A reply array without '8' fills the caller's array, whose capacity is the value its count held
before the call. A reply string without '8' fills the caller's buffer and needs its bound: a
fixed one behind the letter ("%0s[256]"), or "[*]" for a size argument, which the output names
("char* name [size=nameBytes], int32_t nameBytes"); the table is refused without one. A longer
string fails the call with -10 and leaves the buffer as it was.

Records: the generated header holds the struct (fields in declaration order) and its tables,
g_T_fmt (the fields' items, last field first) and g_T_offsets (the size, then per item the
field's place; counted arrays add 1 and the count field's place, fixed arrays their number of
dimensions and extents, nested records their tables). A field's C type must be the one its item
describes, and a counted array names its count field ([count=NAME]), so a struct and its format
cannot disagree. A record several libraries share stays hand-written beside the stub support
(concord/ConcordAttributes.h) and proves itself with concord/RecordLayout.h's static check.

Checks every client library gets (concord_check_client_library, cmake/ConcordClientChecks.cmake,
is the one call that adds those run by CTest):
  1. Exports: the library exports exactly the prototypes of its generated <name>_stubs.h and of
     the hand-written headers named (scripts/check_exports.py over nm -D).
  2. Records agree with their formats: generated ones by construction, shared hand-written ones
     by their static check.
  3. Read-back and record formats: a table that lists one (readback, or a record's format) is
     refused here when it differs from the derived twin or from the fields' items last first.
  4. Version pairs: --probes writes a source that calls every remote operation once with blank
     arguments; the check's loopback test sees that each call sends the pair its interface's
     _client_api_version stores (the operation's own pair for a "version" line).

Flags (FLAGS below lists them all). An interface whose stub sets depart from the usual form
says so on every operation it concerns; these carry such departures:
  caller-arguments    a client operation (kind client) whose body gets the caller's own
                      arguments: the entry still pre-copies the inputs when cshx.copyInputs asks
                      for it and the ticket's thread still reads the copy back, but the
                      hand-written blocking half is handed the pointers the caller passed, so
                      it sees the caller's buffers and the values they hold when it runs.
  retry-once          the retry stage makes one attempt: -12 for a stale handle and -9 for a
                      closed connection without calling, else the blocking half's answer. No
                      pause on -9 whatever the reconnect setting, no look at the ticket.
  lenient-copy-flag   an input-copy flag neither 0 nor 1 (cshx.copyInputs) is traced and the
                      call goes on with copies; without the flag the entry answers -12.
  no-result           nothing is returned at any level: the blocking half asks no fingerprint
                      answer (never -99, always the second fingerprint, never "match") and the
                      entry traces an uninitialised copy flag (neither 0 nor 1) and goes on with
                      copies, as with 1. A failed call is not reported; the entry still waits
                      for its local ticket.
  byte-result         every level, the in-process and bridge functions included, answers one
                      unsigned byte (uint8_t): the low byte of its ConcordResult, so -12
                      arrives as 244, -9 as 247, -99 as 157 and -100 as 156. The ticket's body
                      takes a bridged 247 for -9 (the bridge is marked failed). Needs
                      retry-once: a cut -9 cannot be told from a server's 247.
  session-inout       a session operation whose session travels in and out: the request sends
                      the id through its pointer ("%0n"), the reply's last item replaces it,
                      and the in-process function receives the session pointer itself.
  guarded-count       the blocking half reads the count of the reply's caller-buffer array
                      (its [count=...] pointer) before marshalling: a null pointer gives -1 and
                      a negative count the runtime's mapping of -88, with nothing sent.
  null-handle-runs    a client-side operation that needs no server: a null handle passes the
                      entry's checks and its retry stage calls the blocking half once.
  needs-ticket        a subscription that lasts until its ticket is cancelled: without a
                      caller's ticket nobody could end it, so the entry answers -1 (after the
                      handle checks, before anything is copied or started).
  wire-only           the wire name travels in the call alone: lastCall, the spawned call and
                      the error mapping keep the symbol name (an older form of an operation
                      that the server still knows by the newer one's name).
  physical-only       a physical operation without a plain set: only the trpc_physical_ set is
                      generated (a remote form that hand-written code alone calls).
  unusable-handle-zero  a handle that cannot be used (missing, stale, closed, a failed bridge or
                      no bridge function) makes no call and is answered 0, at the entry and in
                      the retry stage, which makes one attempt. Needs retry-once.
  entry-count-check   the entry refuses a negative count of an array the request sends
                      (counted by a value parameter) with the runtime's mapping of -88, after the
                      handle checks and before the inputs are copied: the copy would marshal the
                      array by that count. The blocking half refuses it as always.
  lpc-argument-zero   the in-process function takes one int32 argument, always 0, in place of
                      the operation's own arguments, from the entry and the blocking half alike.
  session-last        a session operation whose session is its last parameter before the
                      ticket: the request sends the id as its first item, the pseudostack and
                      the in-process function take it last.
  null-session-calls  an open-session operation on a handle whose session record may be null:
                      the call is made all the same and its answer kept nowhere.
  zero-on-failure     the value form of an operation that answers the remote procedure's own
                      result: only a usable handle (present, not stale, connected) records the
                      call in lastCall, and the blocking half answers 0 for a missing handle, a
                      call that fails (the runtime's code still goes through the mapping, whose
                      answer is dropped; no output is written) and a null or negative count of
                      guarded-count, nothing sent. -99, -100 and a failed spawn keep their
                      codes. Needs unusable-handle-zero.

A guarded count of an unsigned type cannot be negative: its null test stays, the sign test goes.

Records of one table may point at each other (a list's next element, a record nested in its own
kind through another): every record of the table is declared before the first is defined.
"""

import argparse
import os
import re
import shlex
import sys

FLAGS = {
    "no-bridge": "the public entry has no bridge step",
    "no-lpc": "no in-process function",
    "call-mode-1": "trpc_call's call mode is 1",
    "retry-once": "the retry stage makes one attempt: -12 for a stale handle and -9 for a closed "
                  "connection without calling, else the blocking half's answer; it never pauses "
                  "and never looks at the ticket",
    "retry-once-cancel": "calls once and gives -103 when the ticket was cancelled",
    "no-handle-checks": "the public entry skips the handle checks",
    "no-result": "no value is returned at any level",
    "api-version": "the blocking half stores the interface's API version",
    "lpc-extra-null": "the in-process function takes one further null argument",
    "open-session": "stores the server handle in the session before reading the reply",
    "checked-local": "a local operation whose entry makes the handle checks and the bridge step "
                     "(a bridged handle is answered without calling its bridge function)",
    "lenient-copy-flag": "an input-copy flag neither 0 nor 1 is traced and the call goes on with "
                         "copies, where the entry otherwise refuses the handle with -12",
    "caller-arguments": "a client operation's body gets the caller's own arguments; a pre-copy "
                        "is still made and read back, but not handed on",
    "byte-result": "every level answers one unsigned byte (uint8_t), the low byte of its "
                   "ConcordResult (-12 arrives as 244, -9 as 247), and so do the in-process and "
                   "bridge functions; the ticket's body takes a bridged 247 for -9",
    "session-inout": "the session id is sent through its pointer and replaced by the reply's "
                     "last item; the in-process function receives the session pointer",
    "guarded-count": "a null count pointer of the reply's caller-buffer array gives -1 and a "
                     "negative count the mapping of -88, before anything is sent",
    "null-handle-runs": "a null handle passes the entry's checks and the retry stage calls the "
                        "blocking half once",
    "needs-ticket": "the entry refuses a call without a caller's ticket with -1",
    "unusable-handle-zero": "an unusable handle makes no call and is answered 0 by the entry and "
                            "the retry stage",
    "wire-only": "the wire name travels in the call alone; lastCall, the spawned call and the "
                 "error mapping keep the symbol name",
    "physical-only": "a physical operation whose plain set is not generated",
    "entry-count-check": "the entry refuses a negative count of a sent array, counted by a value "
                         "parameter, with the mapping of -88 before copying the inputs",
    "lpc-argument-zero": "the in-process function is handed the single int32 argument 0",
    "session-last": "the session is the last parameter before the ticket; the request sends its "
                    "id first",
    "null-session-calls": "an open-session operation whose null session record still makes the "
                          "call and keeps nothing",
    "zero-on-failure": "only a usable handle records the call; the blocking half answers 0 for "
                       "a missing handle, a failed call and a bad count (-99 and -100 stay)",
}
KINDS = ("remote", "client", "local", "physical")
TARGETS = ("handle", "session", "none")
ITEM = re.compile(r"%([0#8*]*)(?:(&)([0#8*]*)|([nril]?)@([0#8*]*))?([nrilbfdsv{O])(\[(?:\d+|\*)\])?")


class TableError(Exception):
    pass


class Param:
    def __init__(self, text):
        match = re.match(r"^(.*?)([A-Za-z_]\w*)\s*(\[[^\]]*\])?$", text.strip())
        if not match:
            raise TableError("bad parameter: " + text)
        self.ctype = match.group(1).strip()
        self.name = match.group(2)
        self.notes = {}
        if match.group(3):
            for note in match.group(3)[1:-1].split(","):
                key, _, value = note.partition("=")
                self.notes[key.strip()] = value.strip()
        if not self.ctype:
            raise TableError("parameter without type: " + text)

    def pointer_depth(self):
        return self.ctype.count("*")

    def base_type(self):
        return re.sub(r"\bconst\b|\*|\s", "", self.ctype)

    def record_type(self):
        return self.notes.get("record", self.base_type())

    def is_unsent(self):
        return "unsent" in self.notes

    def is_inout(self):
        return "inout" in self.notes

    def is_in(self):
        return "in" in self.notes

    def declarator(self):
        """The C declaration of a record field: fixed arrays get their extents."""
        extent = self.notes.get("extent")
        dims = "".join("[%s]" % d for d in extent.split("x")) if extent else ""
        return "%s %s%s" % (self.ctype, self.name, dims)


class Item:
    def __init__(self, text):
        match = ITEM.fullmatch(text)
        if not match:
            raise TableError("bad format item: " + text)
        self.text = text
        self.outer = match.group(1)
        if match.group(2):
            self.shape, self.element = "fixed", match.group(3)
        elif match.group(5) is not None:
            self.shape, self.element = "counted", match.group(5)
            self.count_letter = match.group(4)
        else:
            self.shape, self.element = "single", self.outer
        self.letter = match.group(6)
        self.bound = match.group(7)  # "[N]" or "[*]" behind a string of a caller's buffer

    def allocates(self):
        return "8" in self.element

    def twin(self, sent_only=False):
        """The read-back item of a pre-copy: '8' on every item that sends something. A number
        sent through a pointer is read back as a plain number, unless it is sent only."""
        if self.letter == "O":
            return self.text
        if self.shape == "single":
            keep_pointer = sent_only or self.letter not in "nrilbfdv"
            mods = self.outer if keep_pointer else self.outer.replace("*", "")
            mods = mods.replace("8", "")
            if "*" in mods:
                mods = mods.replace("*", "8*", 1)
            else:
                mods += "8"
            return "%" + mods + self.letter
        element = self.element.replace("8", "")
        element = element.replace("*", "8*", 1) if "*" in element else element + "8"
        if self.shape == "fixed":
            return "%" + self.outer + "&" + element + self.letter
        return "%" + self.outer + self.count_letter + "@" + element + self.letter


def is_output(item):
    return item.letter == "O" or ("*" in item.outer and item.letter in "nrilbfd")


def split_items(fmt):
    items = [m.group(0) for m in ITEM.finditer(fmt)]
    if "".join(items) != fmt:
        raise TableError("format has stray text: " + fmt)
    return [Item(i) for i in items]


class Operation:
    def __init__(self, name, interface):
        self.name = name
        self.interface = interface
        self.kind = "remote"
        self.target = "handle"
        self.params = []
        self.result = "ConcordResult"
        self.request = None
        self.reply = None
        self.copy = None
        self.fingerprints = ("", "")
        self.flags = set()
        self.wire = name
        self.version = None
        self.readback = None
        self.plain_params = None
        self.plain_copy = None

    def validate(self):
        if self.kind not in KINDS or self.target not in TARGETS:
            raise TableError(self.name + ": bad kind or target")
        if "checked-local" in self.flags and (self.kind != "local" or self.target != "handle"):
            raise TableError(self.name + ": checked-local is for local operations on a handle")
        for flag in self.flags:
            if flag not in FLAGS:
                raise TableError(self.name + ": unknown flag " + flag)
        self.validate_departures()
        self.validate_sent_only()
        if self.plain_params is not None and self.kind != "physical":
            raise TableError(self.name + ": plain-params belong to physical operations")
        if self.kind in ("remote", "physical"):
            if self.request is None or (self.reply is None and "no-result" not in self.flags):
                raise TableError(self.name + ": remote operations need request and reply")
            for fp in self.fingerprints:
                if not re.fullmatch(r"[0-9a-f]{32}", fp):
                    raise TableError(self.name + ": fingerprints are 32 hexadecimal digits")
            sent = [p for p in self.params if not p.is_unsent()]
            if len(split_items(self.request)) != len(sent) + (self.target == "session"):
                raise TableError(self.name + ": request items and parameters differ in number")
            if self.reply is not None:
                self.validate_caller_buffers()
        if "wire-only" in self.flags and self.wire == self.name:
            raise TableError(self.name + ": wire-only needs a wire name of its own")
        if "physical-only" in self.flags and (self.kind != "physical" or self.plain_params is not None):
            raise TableError(self.name + ": physical-only is for physical operations without "
                                         "plain-params")
        if not re.fullmatch(r"[A-Za-z_]\w*", self.wire):
            raise TableError(self.name + ": bad wire name " + self.wire)
        if self.readback is not None and self.readback != self.derived_readback():
            raise TableError("%s: read-back format %s differs from %s, the twin of the copy format"
                             % (self.name, self.readback, self.derived_readback() or '""'))

    def validate_caller_buffers(self):
        """A reply string into the caller's buffer (no '8') needs its bound: "[N]", or "[*]"
        with the output parameter naming its size parameter ([size=NAME])."""
        for item in split_items(self.reply):
            if item.letter != "s" or item.shape != "single" or "8" in item.outer:
                continue
            if item.bound is None:
                raise TableError("%s: reply string %s fills the caller's buffer without a bound "
                                 "([N] or [*])" % (self.name, item.text))
        for param in self.params:
            size = param.notes.get("size")
            if size is not None and not any(p.name == size for p in self.params):
                raise TableError("%s: no size parameter %s" % (self.name, size))

    def validate_departures(self):
        if "caller-arguments" in self.flags and self.kind != "client":
            raise TableError(self.name + ": caller-arguments is for client operations")
        if "lenient-copy-flag" in self.flags and (
                self.target == "none" or self.flags & {"no-handle-checks", "no-result"}):
            raise TableError(self.name + ": lenient-copy-flag belongs to an entry that refuses "
                                         "an uninitialised copy flag")
        if "byte-result" in self.flags:
            if self.kind != "remote" or self.result != "ConcordResult" or "no-result" in self.flags:
                raise TableError(self.name + ": byte-result is for remote operations with a "
                                             "ConcordResult")
            # A 247 of the server and a cut -9 look alike: only a single attempt is sound.
            if "retry-once" not in self.flags:
                raise TableError(self.name + ": byte-result needs retry-once")
        if "session-inout" in self.flags and (self.target != "session" or not self.request
                                              or not self.request.endswith("%0n")):
            raise TableError(self.name + ": session-inout sends a session's id as \"%0n\"")
        if "guarded-count" in self.flags and self.guarded_count() is None:
            raise TableError(self.name + ": guarded-count needs an array counted through a "
                                         "pointer ([count=...])")
        if "null-handle-runs" in self.flags and (self.kind != "client" or self.target != "handle"):
            raise TableError(self.name + ": null-handle-runs is for client operations on a handle")
        if "needs-ticket" in self.flags and (self.kind != "client" or self.target == "none"):
            raise TableError(self.name + ": needs-ticket is for client operations on a handle or "
                                         "session")
        if "entry-count-check" in self.flags and (self.kind != "remote" or not self.value_counts()):
            raise TableError(self.name + ": entry-count-check needs a sent array counted by a "
                                         "value parameter")
        if "session-last" in self.flags and self.target != "session":
            raise TableError(self.name + ": session-last is for session operations")
        if "null-session-calls" in self.flags and (
                self.target != "handle" or "open-session" not in self.flags):
            raise TableError(self.name + ": null-session-calls is for open-session operations "
                                         "on a handle")
        if "lpc-argument-zero" in self.flags and (self.kind != "remote" or "no-lpc" in self.flags):
            raise TableError(self.name + ": lpc-argument-zero is for remote operations with an "
                                         "in-process function")
        if "unusable-handle-zero" in self.flags and (
                self.target == "none" or "retry-once" not in self.flags or not self.has_result()):
            raise TableError(self.name + ": unusable-handle-zero is for operations on a handle "
                                         "with a result and retry-once")
        if "zero-on-failure" in self.flags and (
                self.kind != "remote" or "unusable-handle-zero" not in self.flags):
            raise TableError(self.name + ": zero-on-failure is for remote operations with "
                                         "unusable-handle-zero")

    def guarded_count(self):
        """The pointer parameter that counts an array of the parameters, or None."""
        for param in self.params:
            name = param.notes.get("count")
            for count in self.params:
                if count.name == name and count.pointer_depth() == 1:
                    return count
        return None

    def value_counts(self):
        """The value parameters that count an array the request sends."""
        params = list(self.params)
        sent = [p for p in params if not p.is_unsent()]
        pairs = list(zip(split_items(self.request or ""), reversed(sent)))
        counts = []
        for index, (item, param) in enumerate(pairs):
            if item.shape != "counted":
                continue
            name = param.notes.get("count")
            count = next((p for p in params if p.name == name), None) if name else (
                pairs[index - 1][1] if index > 0 else None)
            if count is not None and count.pointer_depth() == 0:
                counts.append(count)
        return counts

    def copy_format(self):
        return self.copy if self.copy is not None else self.request

    def derived_readback(self):
        """The twin the ticket's thread reads the pre-copy back with ("" when nothing is copied)."""
        copy = self.copy_format()
        if not copy:
            return ""
        items = split_items(copy)
        sent = [p for p in self.params if not p.is_unsent()]
        if not any(p.is_in() for p in sent):
            return "".join(i.twin() for i in items)
        # Items name the parameters last first; a session operation's id is the last item.
        owners = list(reversed(sent)) + ([None] if self.target == "session" else [])
        return "".join(i.twin(o is not None and o.is_in()) for i, o in zip(items, owners))

    def validate_sent_only(self):
        """[in] marks a number sent through a pointer that the reply does not fill."""
        if not any(p.is_in() for p in self.params):
            return
        if self.kind not in ("remote", "physical") or self.request is None:
            raise TableError(self.name + ": [in] belongs to a remote operation's request")
        sent = [p for p in self.params if not p.is_unsent()]
        for item, param in zip(split_items(self.request), reversed(sent)):
            if param.is_in() and not (item.shape == "single" and "*" in item.outer
                                      and item.letter in "nrilbfd"):
                raise TableError("%s: [in] %s is no number sent through a pointer (%s)"
                                 % (self.name, param.name, item.text))

    def api_version(self):
        return self.version if self.version is not None else (self.interface.major, self.interface.minor)

    def has_result(self):
        return "no-result" not in self.flags and self.result != "void"


# The C types a record field of each letter may have.
FIELD_TYPES = {
    "n": ("int32_t", "uint32_t"), "r": ("int16_t", "uint16_t"), "i": ("int8_t", "uint8_t", "char"),
    "l": ("int64_t", "uint64_t"), "b": ("uint8_t", "bool"), "f": ("float",), "d": ("double",),
    "s": ("char",), "v": ("void",),
}
COUNT_LETTERS = {"": "n", "n": "n", "r": "r", "i": "i", "l": "l"}


class Record:
    """A marshalled record: fields in declaration order, each with its format item."""

    def __init__(self, name):
        self.name = name
        self.fields = []  # (Item, Param)
        self.listed_format = None

    def add_field(self, item_text, declaration):
        item = Item(item_text)
        field = Param(declaration)
        if any(field.name == f.name for _, f in self.fields):
            raise TableError("%s: field %s stands twice" % (self.name, field.name))
        self.fields.append((item, field))

    def format(self):
        return "".join(item.text for item, _ in reversed(self.fields))

    def validate(self):
        if not self.fields:
            raise TableError(self.name + ": a record needs fields")
        # A '#' changes nothing on the wire: the listed format may leave the marks out.
        listed_forms = (self.format(), self.format().replace("#", ""))
        if self.listed_format is not None and self.listed_format not in listed_forms:
            raise TableError("%s: format %s differs from %s, the fields' items last first"
                             % (self.name, self.listed_format, self.format()))
        for item, field in self.fields:
            where = "%s.%s" % (self.name, field.name)
            if item.letter == "O" or "[" in item.text:
                raise TableError(where + ": %s is no field item" % item.text)
            self.check_type(where, item, field)
            if item.shape == "counted":
                self.check_count(where, item, field)
            elif item.shape == "fixed" and not field.notes.get("extent"):
                raise TableError(where + ": a fixed array needs [extent=...]")
            elif item.shape == "single" and field.notes.get("extent"):
                raise TableError(where + ": [extent] on a single item")

    @staticmethod
    def check_type(where, item, field):
        if item.letter == "{":
            base_ok = field.base_type() == field.record_type()
        else:
            base_ok = field.base_type() in FIELD_TYPES[item.letter]
        # A string is a char* however many '*' its item carries (the runtime ignores them).
        stars = item.outer if item.shape == "single" else item.element
        depth = (1 if item.letter in "sv" else 0) + (stars.count("*") if item.letter != "s" else 0)
        if item.shape == "counted":
            depth += 1
        if not base_ok or field.pointer_depth() != depth:
            raise TableError("%s: type %s does not hold %s" % (where, field.ctype, item.text))

    def check_count(self, where, item, field):
        name = field.notes.get("count")
        counts = [(i, f) for i, f in self.fields if f.name == name]
        if not counts:
            raise TableError(where + ": a counted array names its count field ([count=...])")
        count_item, count_field = counts[0]
        letter = COUNT_LETTERS[item.count_letter]
        if count_item.shape != "single" or count_item.letter != letter or count_field.pointer_depth():
            raise TableError("%s: count field %s is no %%%s" % (where, name, letter))

    def offsets(self):
        """The field table's words, as C expressions."""
        words = ["sizeof(%s)" % self.name]
        for item, field in reversed(self.fields):
            words.append("offsetof(%s, %s)" % (self.name, field.name))
            if item.shape == "counted":
                words += ["1", "offsetof(%s, %s)" % (self.name, field.notes["count"])]
            elif item.shape == "fixed":
                dims = field.notes["extent"].split("x")
                words += [str(len(dims))] + dims
            if item.letter == "{":
                words += ["reinterpret_cast<ConcordOffset>(g_%s_fmt)" % field.record_type(),
                          "reinterpret_cast<ConcordOffset>(g_%s_offsets)" % field.record_type()]
        return words


class Interface:
    def __init__(self):
        self.name = None
        self.major = 0
        self.minor = 0
        self.includes = []
        self.operations = []
        self.enums = []
        self.records = []


def parse_table(path):
    interface = Interface()
    current = None
    with open(path, encoding="utf-8") as table:
        for number, raw in enumerate(table, 1):
            line = raw.rstrip("\n")
            try:
                words = shlex.split(line, comments=True, posix=True)
            except ValueError as error:
                raise TableError("%s:%d: %s" % (path, number, error))
            if not words:
                continue
            key, rest = words[0], words[1:]
            indented = line[0].isspace()
            if not indented:
                current = None
                if key == "interface":
                    interface.name, interface.major, interface.minor = rest[0], int(rest[1]), int(rest[2])
                elif key == "include":
                    interface.includes.append(rest[0])
                elif key == "operation":
                    current = Operation(rest[0], interface)
                    interface.operations.append(current)
                elif key == "enum":
                    current = (rest[0], [])
                    interface.enums.append(current)
                elif key == "record":
                    current = Record(rest[0])
                    interface.records.append(current)
                else:
                    raise TableError("%s:%d: unknown line" % (path, number))
                continue
            if isinstance(current, tuple):
                value, name = int(words[0]), words[1]
                description = words[2] if len(words) > 2 else None
                current[1].append((value, name, description))
            elif current is None:
                raise TableError("%s:%d: indented line outside a block" % (path, number))
            elif isinstance(current, Record) and key == "format":
                current.listed_format = rest[0] if rest else ""
            elif isinstance(current, Record):
                field = re.match(r'\s*field\s+"([^"]*)"\s+([^#]+)', line)
                if key != "field" or not field:
                    raise TableError("%s:%d: a record holds a format line and field lines" % (path, number))
                current.add_field(field.group(1), field.group(2))
            elif key == "kind":
                current.kind = rest[0]
            elif key == "target":
                current.target = rest[0]
            elif key == "params":
                text = line.split("#", 1)[0].strip()[len("params"):].strip()
                current.params = [Param(p) for p in re.split(r",(?![^\[]*\])", text)] if text else []
            elif key == "result":
                current.result = " ".join(rest)
            elif key in ("request", "reply", "copy"):
                setattr(current, key, rest[0] if rest else "")
            elif key == "fingerprints":
                current.fingerprints = (rest[0], rest[1])
            elif key == "flags":
                current.flags.update(rest)
            elif key == "readback":
                current.readback = rest[0] if rest else ""
            elif key == "wire":
                current.wire = rest[0]
            elif key == "version":
                current.version = (int(rest[0]), int(rest[1]))
            elif key == "plain-params":
                text = line.split("#", 1)[0].strip()[len("plain-params"):].strip()
                current.plain_params = [Param(p) for p in re.split(r",(?![^\[]*\])", text)] if text else []
            elif key == "plain-copy":
                current.plain_copy = rest[0] if rest else ""
            else:
                raise TableError("%s:%d: unknown key %s" % (path, number, key))
    if interface.name is None:
        raise TableError(path + ": no interface line")
    for op in interface.operations:
        op.validate()
    for record in interface.records:
        record.validate()
    return interface


# ---- Code generation ---------------------------------------------------------------------

def c_string(text):
    return "nullptr" if text is None else '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


class Emitter:
    def __init__(self, op, prefix=""):
        self.op = op
        self.prefix = prefix
        self.public = prefix + op.name
        self.nonblocking = prefix + "trpc_nonblocking_" + op.name
        self.retry = prefix + "trpc_retry_trpc_blocking_" + op.name
        self.blocking = prefix + "trpc_blocking_" + op.name
        self.record = "g_op_" + prefix + op.name
        self.remote = op.kind == "remote" or prefix != ""
        self.lpc = self.remote and not prefix and "no-lpc" not in op.flags
        self.params = op.params
        self.copy = op.copy_format()
        self.twin = op.derived_readback()
        if op.kind == "physical" and not prefix and op.plain_params is not None:
            self.params = op.plain_params
            self.copy = op.plain_copy or ""
            self.twin = "".join(i.twin() for i in split_items(self.copy))
        if op.target == "handle":
            self.head = [Param("ConcordServerHandle* handle")]
        elif op.target == "session":
            self.head = [Param("ConcordSessionHandle* session")]
        else:
            self.head = []
        self.has_ticket = op.kind != "local"

    def ordered(self):
        """The handle or session and the operation's parameters, in the C signature's order."""
        if "session-last" in self.op.flags:
            return self.params + self.head
        return self.head + self.params

    # Signatures
    def all_params(self):
        params = self.ordered()
        if self.has_ticket:
            params = params + [Param("ConcordNBTicket* ticket")]
        return params

    def signature(self, name, result=None):
        args = ", ".join(p.ctype + " " + p.name for p in self.all_params()) or "void"
        return "%s %s(%s)" % (result or self.result_type(), name, args)

    def result_type(self):
        if "byte-result" in self.op.flags:
            return "uint8_t"
        return "void" if "no-result" in self.op.flags else self.op.result

    def code(self, value):
        """A ConcordResult expression as this operation returns it."""
        return "LowByte(%s)" % value if "byte-result" in self.op.flags else value

    def call_args(self):
        return ", ".join(p.name for p in self.all_params())

    def handle_expr(self):
        if self.op.target == "handle":
            return "handle"
        if self.op.target == "session":
            return "(session != nullptr ? session->server : nullptr)"
        return "nullptr"

    def returns(self, value):
        """Returns a ConcordResult expression (nothing from an operation without a result)."""
        if self.result_type() == "void":
            return "return;"
        return "return %s;" % self.code(value)

    # Items to arguments
    def request_pairs(self, fmt):
        """(item, param) for each request item: items name the parameters last first."""
        params = self.ordered() if self.op.target == "session" else list(self.params)
        items = split_items(fmt)
        return list(zip(items, reversed([p for p in params if not p.is_unsent()])))

    def is_session_head(self, param):
        """The session a session operation works in, which the request sends as its id."""
        return self.op.target == "session" and param is self.head[0]

    def count_param(self, pairs, index, param):
        name = param.notes.get("count")
        if name:
            for p in self.head + self.params:
                if p.name == name:
                    return p
            raise TableError("%s: no count parameter %s" % (self.op.name, name))
        if index == 0:
            raise TableError("%s: array %s needs [count=...]" % (self.op.name, param.name))
        return pairs[index - 1][1]

    def size_arg(self, param):
        """The int the runtime takes behind a "[*]" buffer: the value of its size parameter."""
        name = param.notes.get("size")
        if name is None:
            raise TableError("%s: %s needs [size=...] for its [*] bound" % (self.op.name, param.name))
        size = next(p for p in self.params if p.name == name)
        return "static_cast<int>(%s%s)" % ("*" if size.pointer_depth() else "", name)

    def record_tables(self, param):
        record = param.record_type()
        return ["g_%s_fmt" % record, "g_%s_offsets" % record]

    def counted_shape(self, param, count_arg):
        """Dimensions, count and fixed entry length of a counted array item."""
        extent = param.notes.get("extent")
        return ["2", count_arg, extent] if extent else ["1", count_arg]

    def extents(self, param):
        extent = param.notes.get("extent")
        if not extent:
            raise TableError("%s: fixed array %s needs [extent=...]" % (self.op.name, param.name))
        dims = extent.split("x")
        return [str(len(dims))] + dims

    def encode_args(self, fmt):
        pairs = self.request_pairs(fmt)
        args = []
        for index, (item, param) in enumerate(pairs):
            name = param.name
            if self.is_session_head(param):
                args.append("&session->sessionId" if "0" in item.outer else "session->sessionId")
                continue
            if item.letter == "O":
                args.append(name)
            elif item.shape == "single":
                if item.letter == "{":
                    args.append(name if param.pointer_depth() else "&" + name)
                    args += self.record_tables(param)
                else:
                    args.append(name)
            elif item.shape == "counted":
                count = self.count_param(pairs, index, param)
                # A null count pointer counts nothing.
                count_value = ("(%s != nullptr ? *%s : 0)" % (count.name, count.name)
                               if count.pointer_depth() else count.name)
                args += [name] + self.counted_shape(param, count_value)
                if item.letter == "{":
                    args += self.record_tables(param)
            else:
                args += self.fixed_array_args(item, param, name)
        return args

    def fixed_array_args(self, item, param, name):
        args = [name] + self.extents(param)
        return args + self.record_tables(param) if item.letter == "{" else args

    def output_params(self):
        """Parameters the reply fills, last first: "%O" slots, numbers sent through a pointer
        (in and out; a record sent through a pointer is an input) and unsent outputs."""
        sent = {param.name: item for item, param in self.request_pairs(self.op.request)}
        outputs = []
        for param in reversed(self.params):
            item = sent.get(param.name)
            if param.is_in():
                continue
            if param.is_unsent() or param.is_inout() or (item is not None and is_output(item)):
                outputs.append(param)
        return outputs

    def decode_args(self, fmt, has_result):
        items = split_items(fmt)
        if has_result:
            items = items[1:]
        outputs = self.output_params()
        if self.op.target == "session" and self.op.flags & {"open-session", "session-inout"}:
            outputs = outputs + [Param("int32_t* sessionId")]
        if len(items) != len(outputs):
            raise TableError("%s: reply items and output parameters differ in number" % self.op.name)
        args = []
        pairs = list(zip(items, outputs))
        for index, (item, param) in enumerate(pairs):
            name = "&session->sessionId" if param.name == "sessionId" else param.name
            if item.letter == "O":
                args += ["nullptr", "nullptr"]
            elif item.shape == "single":
                needs = 2 if item.letter == "s" or "8" in item.outer else 1
                args.append("&" + name if param.pointer_depth() < needs else name)
                if item.letter == "{":
                    args += self.record_tables(param)
                if item.bound == "[*]":
                    args.append(self.size_arg(param))
            elif item.shape == "counted":
                # The runtime takes the variable that holds (or receives) the array.
                # An array the runtime allocates goes into the caller's variable; a caller's
                # array is reached through the parameter's own address.
                count = self.count_param(pairs, index, param)
                args.append(name if "8" in item.element else "&" + name)
                args += self.counted_shape(param, count.name if count.pointer_depth() else "nullptr")
                if item.letter == "{":
                    args += self.record_tables(param)
            else:
                args += self.fixed_array_args(item, param, name)
        return args

    # Functions
    def operation_record(self):
        op = self.op
        fp_state = "&g_fp_%s%s" % (self.prefix, op.name) if self.remote and op.has_result() else "nullptr"
        bridge = c_string("NEW_BRIDGE_" + op.name) if "no-bridge" not in op.flags else "nullptr"
        twin = self.twin or None
        major, minor = op.api_version()
        lines = []
        if fp_state != "nullptr":
            lines.append("std::atomic<int32_t> g_fp_%s%s{-1};" % (self.prefix, op.name))
        name = op.name if "wire-only" in op.flags else op.wire
        # A local operation's record is read only by the calls that look it up, which some
        # operations do not make.
        unused = "" if self.remote else "[[maybe_unused]] "
        lines.append("%sconst Operation %s = {%s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %d, %d, %d, %d, %s};" % (
            unused, self.record, c_string(name), c_string(op.wire), c_string(op.name), c_string("trpc_actual_" + op.name), bridge,
            c_string(op.request if self.remote else None), c_string(op.reply if self.remote else None),
            c_string(twin), c_string(op.fingerprints[0] or None), c_string(op.fingerprints[1] or None),
            major, minor, 1 if "call-mode-1" in op.flags else 0, 0 if self.remote else 1, fp_state))
        return lines

    def lpc_call(self, indent):
        lpc_params = list(self.params)
        lpc_types = [p.ctype for p in lpc_params]
        lpc_args = [p.name for p in lpc_params]
        if "session-inout" in self.op.flags:
            lpc_types.insert(0, "ConcordSessionHandle*")
            lpc_args.insert(0, "session")
        elif self.op.target == "session":
            at = len(lpc_types) if "session-last" in self.op.flags else 0
            lpc_types.insert(at, "int32_t")
            lpc_args.insert(at, "session->sessionId")
        if "lpc-extra-null" in self.op.flags:
            lpc_types.append("void*")
            lpc_args.append("nullptr")
        if "lpc-argument-zero" in self.op.flags:
            lpc_types, lpc_args = ["int32_t"], ["0"]
        fn_type = "%s (*)(%s)" % (self.result_type(), ", ".join(lpc_types) or "void")
        pad = " " * indent
        lines = [pad + "auto inProcess = reinterpret_cast<%s>(FindInProcess(%s));" % (fn_type, self.record)]
        if self.result_type() == "void":
            lines += [pad + "if (inProcess != nullptr)", pad + "    inProcess(%s);" % ", ".join(lpc_args), pad + "return;"]
        else:
            lines.append(pad + "return inProcess != nullptr ? inProcess(%s) : %s;" % (
                ", ".join(lpc_args), self.code("ResultNotAvailable")))
        return lines

    def emit_public(self):
        op = self.op
        out = ["CONCORD_EXPORT " + self.signature(self.public), "{"]
        if op.kind == "local":
            call = "trpc_blocking_%s(%s)" % (op.name, self.call_args())
            if "checked-local" in op.flags:
                out += ["    ConcordResult result = CheckHandle(%s, handle, /*refusesUninitialised=*/true);" % self.record,
                        "    if (result == ResultInvalidHandle)", "        return result;",
                        "    RecordCall(%s, handle, nullptr);" % self.record,
                        "    void* bridge = nullptr;", "    if (result == ResultOk)",
                        "        result = FindBridge(%s, handle, &bridge);" % self.record,
                        "    if (result != ResultOk || bridge != nullptr)", "        return result;"]
            out += ["    " + ("return " + call if self.result_type() != "void" else call) + ";", "}"]
            return out
        no_result = "no-result" in op.flags
        lenient = "lenient-copy-flag" in op.flags
        handle = self.handle_expr()
        if op.target == "session":
            out += ["    if (session == nullptr || session->server == nullptr)", "        " + self.returns("ResultInvalidHandle")]
        out.append("    ConcordServerHandle* const server = %s;" % handle)
        if op.target != "none" and "no-handle-checks" not in op.flags:
            if no_result:
                out += ["    if (!HandleIsUsable(%s, server))" % self.record, "        return;", "    ConcordResult result = ResultOk;"]
            else:
                check = "CheckHandle(%s, server, /*refusesUninitialised=*/%s)" % (
                    self.record, "false" if lenient else "true")
                if "null-handle-runs" in op.flags:
                    check = "server != nullptr ? %s : ResultOk" % check
                # The value form records no call on an unusable handle, a closed one included.
                refused = ("result != ResultOk" if "zero-on-failure" in op.flags
                           else "result == ResultInvalidHandle")
                out += ["    ConcordResult result = %s;" % check,
                        "    if (%s)" % refused, "        " + self.returns(self.refusal("result"))]
        else:
            out.append("    ConcordResult result = ResultOk;")
        out.append("    RecordCall(%s, server, ticket);" % self.record)
        required = [p.name + " == nullptr" for p in self.params if "required" in p.notes]
        if "needs-ticket" in op.flags:
            required.append("ticket == nullptr")
        if required:
            out += ["    if (result == ResultOk && (%s))" % " || ".join(required),
                    "        " + self.returns("ResultBadParam")]
        if self.lpc:
            out.append("    if (result == ResultOk && WantsInProcess(server, ticket)) {")
            out += self.lpc_call(8)
            out.append("    }")
        out.append("    void* bridge = nullptr;")
        if "no-bridge" not in op.flags and op.target != "none":
            out += ["    if (result == ResultOk)", "        result = FindBridge(%s, server, &bridge);" % self.record]
        out += ["    if (result != ResultOk)", "        " + ("return;" if no_result else self.returns(self.refusal("result")))]
        if "entry-count-check" in op.flags:
            negative = " || ".join("%s < 0" % c.name for c in op.value_counts())
            out += ["    if (%s)" % negative, "        " + self.returns(
                "concord_client_trpc_map_return_codes(CONCORD_CORE_NEGATIVE_COUNT, server, %s.name)" % self.record)]
        out += ["    ConcordNBTicket localTicket{0, nullptr};",
                "    ConcordNBTicket* const runOn = ticket != nullptr ? ticket : &localTicket;",
                "    char* copy = nullptr;"]
        copy_fmt = self.copy
        if copy_fmt:
            out += ["    if (CopiesInputs(server, /*copyWhenUninitialised=*/%s))" % ("true" if lenient or no_result else "false"),
                    "        trpc_client_trpc_sprintf(CopyLevel, 0, nullptr, &copy, %s%s);" % (
                        c_string(copy_fmt), self.join_args(self.encode_args(copy_fmt)))]
        stack = ["bridge"] + [p.name for p in self.ordered()] + ["runOn", "copy"]
        out.append("    void* const pseudostack = PackPseudostack(%s);" % ", ".join(stack))
        spawn = "Spawn(%s, server, runOn, ticket == nullptr, %s, pseudostack, copy)" % (self.record, self.nonblocking)
        out += ["    " + ("(void)" + spawn + ";" if no_result or self.result_type() == "void" else self.returns(spawn)), "}"]
        return out

    def refusal(self, value):
        """What the entry answers for a handle it does not use."""
        return "ResultOk" if "unusable-handle-zero" in self.op.flags else value

    def failure(self, value):
        """What the blocking half answers for a failure: 0 in the value form."""
        return "ResultOk" if "zero-on-failure" in self.op.flags else value

    def join_args(self, args):
        return (", " + ", ".join(args)) if args else ""

    def readback(self, fmt):
        """Locals, sscanf arguments and replacements of the ticket-thread read-back, and the
        locals the body reaches through a pointer (declared where they outlive the read-back)."""
        locals_, args, replace, held = [], [], [], []
        if self.remote:
            outputs = {p.name for p in self.output_params()}
        else:
            outputs = {p.name for p in self.params if p.is_inout()}
        pairs = self.request_pairs(fmt)
        for index, (item, param) in enumerate(pairs):
            if self.is_session_head(param):
                args.append("&copiedSessionId")
                locals_.append("int32_t* copiedSessionId = nullptr;")
                continue
            if item.letter == "O":
                args += ["&unusedPointer", "&unusedInt"]
                continue
            local = "copied_" + param.name
            keep = param.name in outputs or (
                "*" in item.outer and item.letter in "nrilbfdv" and not param.is_in())
            if item.shape == "single" and item.letter in "nrilbfdv" and not ("0" in item.outer or "*" in item.outer):
                locals_.append("%s* %s = nullptr;" % (param.ctype, local))
                args.append("&" + local)
                replace.append("%s = *%s;" % (param.name, local))
            elif item.shape == "single" and item.letter == "s" and "*" in item.outer:
                # A string sent through a pointer: the copy is the string, the body its address.
                held.append("const char* %s = nullptr;" % local)
                args.append("&" + local)
                replace.append("%s = const_cast<%s>(&%s);" % (param.name, param.ctype, local))
            elif item.shape == "single" and item.letter == "{" and not param.pointer_depth():
                locals_.append("%s* %s = nullptr;" % (param.ctype, local))
                args += ["&" + local] + self.record_tables(param)
                replace.append("%s = *%s;" % (param.name, local))
            else:
                locals_.append("void* %s = nullptr;" % local)
                args.append("&" + local)
                if item.shape == "counted":
                    count_local = "copiedCount_" + param.name
                    locals_.append("int64_t %s = 0;" % count_local)
                    args += self.counted_shape(param, "&" + count_local)
                elif item.shape == "fixed":
                    args += self.extents(param)
                if item.letter == "{":
                    args += self.record_tables(param)
                if not keep:
                    replace.append("%s = reinterpret_cast<%s>(%s);" % (param.name, param.ctype, local))
        return locals_, args, replace, held

    def emit_nonblocking(self):
        op = self.op
        result_type = self.result_type()
        out = ["CONCORD_EXPORT ConcordResult %s(void* pseudostack)" % self.nonblocking, "{",
               "    void* bridge = nullptr;"]
        for p in self.ordered():
            out.append("    %s %s{};" % (p.ctype, p.name))
        out += ["    ConcordNBTicket* ticket = nullptr;", "    char* copy = nullptr;",
                "    UnpackPseudostack(%s, pseudostack, %s);" % (
                    self.record, ", ".join(["bridge"] + [p.name for p in self.ordered()] + ["ticket", "copy"])),
                "    CopiedInputs copies;"]
        copy_fmt = self.copy
        if copy_fmt:
            locals_, args, replace, held = self.readback(copy_fmt)
            out += ["    " + h for h in held]
            out.append("    if (copy != nullptr) {")
            if any("unused" in a for a in args):
                out += ["        void* unusedPointer = nullptr;", "        int32_t unusedInt = 0;"]
            out += ["        " + l for l in locals_]
            readback = "trpc_client_trpc_sscanf_with_alloc_tail(copies.Allocations(), CopyLevel, 0, nullptr, copy, %s.copyFormat%s)" % (
                self.record, self.join_args(args))
            if "caller-arguments" in op.flags:
                out += ["        (void)" + readback + ";", "    }"]
            else:
                out.append("        if (%s == 0) {" % readback)
                out += ["            " + r for r in replace]
                out += ["        }", "    }"]
        handle = self.handle_expr()
        call = "%s(%s)" % (self.retry, self.call_args())
        if "no-bridge" not in op.flags and op.target != "none":
            fn_type = "%s (*)(%s)" % (result_type, ", ".join(p.ctype for p in self.all_params()))
            bridge_call = "reinterpret_cast<%s>(bridge)(%s)" % (fn_type, self.call_args())
            if result_type == "void" or "no-result" in op.flags:
                out += ["    if (bridge != nullptr)", "        " + bridge_call + ";", "    else", "        " + call + ";",
                        "    std::free(copy);", "    return ResultOk;", "}"]
            else:
                after = "AfterByteBridge" if "byte-result" in op.flags else "AfterBridge"
                out += ["    const ConcordResult result = bridge != nullptr",
                        "        ? %s(%s, %s)" % (after, handle, bridge_call),
                        "        : %s;" % call, "    std::free(copy);", "    return result;", "}"]
        elif result_type == "void" or "no-result" in op.flags:
            out += ["    " + call + ";", "    std::free(copy);", "    return ResultOk;", "}"]
        else:
            out += ["    const ConcordResult result = %s;" % call, "    std::free(copy);", "    return result;", "}"]
        return out

    def emit_retry(self):
        op = self.op
        out = ["CONCORD_EXPORT " + self.signature(self.retry), "{"]
        call = "%s(%s)" % (self.blocking, self.call_args())
        if op.kind == "local":
            out += ["    ReadClock();", "    " + ("return " + call if self.result_type() != "void" else call) + ";", "}"]
            return out
        if "no-result" in op.flags:
            out += ["    if (HandleIsConnected(%s))" % self.handle_expr(), "        " + call + ";", "}"]
            return out
        if self.result_type() == "void":
            out += ["    ReadClock();", "    " + call + ";", "}"]
            return out
        out.append("    auto attempt = [&]() -> ConcordResult { return %s; };" % call)
        if op.target == "none":
            out.append("    return CallOnce(ticket, /*reportCancel=*/false, Attempt(attempt));")
        elif "unusable-handle-zero" in op.flags:
            out += ["    if (!HandleIsConnected(%s))" % self.handle_expr(), "        return ResultOk;",
                    "    return attempt();"]
        elif "retry-once" in op.flags:
            out.append("    " + self.returns("CallOnceIfConnected(%s, Attempt(attempt))" % self.handle_expr()))
        elif "null-handle-runs" in op.flags:
            out += ["    if (handle == nullptr)",
                    "        return CallOnce(ticket, /*reportCancel=*/false, Attempt(attempt));",
                    "    return RetryWhileReconnecting(handle, ticket, Attempt(attempt));"]
        elif "retry-once-cancel" in op.flags:
            out.append("    return CallOnce(ticket, /*reportCancel=*/true, Attempt(attempt));")
        else:
            out.append("    return RetryWhileReconnecting(%s, ticket, Attempt(attempt));" % self.handle_expr())
        out.append("}")
        return out

    def emit_blocking(self):
        op = self.op
        no_result = "no-result" in op.flags
        out = ["CONCORD_EXPORT " + self.signature(self.blocking), "{"]
        if "api-version" in op.flags:
            major, minor = op.api_version()
            out += ["    (void)ticket;", "    if (major != nullptr)", "        *major = %d;" % major,
                    "    if (minor != nullptr)", "        *minor = %d;" % minor, "}"]
            return out
        out.append("    ConcordServerHandle* const server = %s;" % self.handle_expr())
        out += ["    if (server == nullptr)", "        " + self.returns(self.failure("ResultInvalidHandle")),
                "    RemoteCall call(%s, server, ticket);" % self.record]
        if "open-session" in op.flags and op.target == "handle" and "null-session-calls" not in op.flags:
            # The reply fills the caller's session record.
            out[-1:-1] = ["    if (session == nullptr)", "        " + self.returns("ResultInvalidHandle")]
        if not no_result:
            out += ["    if (!call.CheckFingerprint())", "        " + self.returns("call.Result()")]
        if self.lpc:
            out.append("    if (call.InProcess()) {")
            out += self.lpc_call(8)
            out.append("    }")
        out += self.count_guard()
        out += ["    char* request = nullptr;",
                "    const int32_t requestLength = trpc_client_trpc_sprintf(call.Level(), call.Legacy(), call.Outgoing(), &request, %s.requestFormat%s);" % (
                    self.record, self.join_args(self.encode_args(op.request))),
                "    if (!call.Send(request, requestLength))", "        " + self.returns(self.failure("call.Result()"))]
        if "null-session-calls" in op.flags:
            # The reader skips the id of a null record.
            out += ["    if (session != nullptr)", "        session->server = server;"]
        elif "open-session" in op.flags:
            out.append("    session->server = server;")
        decode = self.decode_args(op.reply, not no_result)
        if no_result:
            out += ["    (void)trpc_client_trpc_sscanf(call.Level(), call.Legacy(), call.Incoming(), call.Reply(), %s.replyFormat%s);" % (
                self.record, self.join_args(decode)), "}"]
        else:
            out += ["    ConcordResult result = ResultOk;",
                    "    const int32_t status = trpc_client_trpc_sscanf(call.Level(), call.Legacy(), call.Incoming(), call.Reply(), %s.replyFormat, &result%s);" % (
                        self.record, self.join_args(decode))]
            if "zero-on-failure" in op.flags:
                out += ["    const ConcordResult answer = call.Finish(status, result);",
                        "    return status == 0 ? answer : ResultOk;", "}"]
            else:
                out += ["    " + self.returns("call.Finish(status, result)"), "}"]
        return out

    def count_guard(self):
        """The guarded-count check of the blocking half: nothing is sent for a bad count."""
        if "guarded-count" not in self.op.flags:
            return []
        count = self.op.guarded_count()
        lines = ["    if (%s == nullptr)" % count.name, "        " + self.returns(self.failure("ResultBadParam"))]
        if count.base_type().startswith("uint"):
            return lines
        return lines + ["    if (*%s < 0)" % count.name,
                        "        " + self.returns(self.failure("concord_client_trpc_map_return_codes(CONCORD_CORE_NEGATIVE_COUNT, server, %s.name)" % self.record))]

    def prototypes(self):
        names = [self.public, self.retry, self.blocking]
        protos = ["CONCORD_EXPORT " + self.signature(n) + ";" for n in names]
        if self.op.kind != "local":
            protos.append("CONCORD_EXPORT ConcordResult %s(void* pseudostack);" % self.nonblocking)
        return protos


def emit_operation(op):
    lines = []
    sets = [] if "physical-only" in op.flags else [Emitter(op)]
    if op.kind == "physical":
        sets.append(Emitter(op, "trpc_physical_"))
    records = []
    for emitter in sets:
        records += emitter.operation_record()
    body = []
    for emitter in sets:
        if emitter.remote or "api-version" in op.flags:
            body += emitter.emit_blocking() + [""]
        body += emitter.emit_retry() + [""]
        if op.kind != "local":
            body += emitter.emit_nonblocking() + [""]
        body += emitter.emit_public() + [""]
    return records, body, [p for e in sets for p in e.prototypes()]


def emit_enum(name, entries):
    table = "g_enum_" + name
    rows = []
    for value, entry, description in entries:
        text = description if description is not None else "<no description for %s>" % entry
        rows.append("    {%d, %s, %s}," % (value, c_string(entry), c_string(text)))
    records = ["const EnumEntry %s[] = {" % table] + rows + ["};"]
    body, protos = [], []
    for what, helper in (("name", "EnumName"), ("description", "EnumDescription")):
        suffix = "trpc_enum_%s_get_%s" % (name, what)
        for fn, call in (("trpc_blocking_" + suffix, "%s(%s, value)" % (helper, table)),
                         ("trpc_retry_trpc_blocking_" + suffix, None), (suffix, None)):
            sig = "const char* %s(int32_t value)" % fn
            protos.append("CONCORD_EXPORT %s;" % sig)
            if call is None:
                inner = "trpc_blocking_" + suffix + "(value)"
                prefix_lines = ["    ReadClock();"] if fn.startswith("trpc_retry") else []
                body += ["CONCORD_EXPORT " + sig, "{"] + prefix_lines + ["    return %s;" % inner, "}", ""]
            else:
                body += ["CONCORD_EXPORT " + sig, "{", "    return %s;" % call, "}", ""]
    return records, body, protos


def table_header_name(table_path):
    return os.path.splitext(os.path.basename(table_path))[0] + "_stubs.h"


def generate_interface(interface, table_path, header_name):
    records, body, protos = [], [], []
    for op in interface.operations:
        r, b, p = emit_operation(op)
        records += r
        body += b
        protos += p
    for name, entries in interface.enums:
        r, b, p = emit_enum(name, entries)
        records += r
        body += b
        protos += p
    includes = ['#include "%s"' % header_name]
    source = ["// Generated from %s by stubgen.py: edit the table, not this file." % table_path,
              "// Interface %s %d.%d." % (interface.name, interface.major, interface.minor)] + includes + [
        "", "#include <concord/StubSupport.h>", "", "#include <atomic>", "#include <cstdlib>", "",
        "using namespace concord::stubs;", "", "namespace {", "",
        "[[maybe_unused]] const char* const concord_version_string = g_concord_library_version;", "",
        "// Releases a handle's strings and, on request, the record; kept for every interface source.",
        "[[maybe_unused]] void trpc_autofree_ConcordServerHandle(ConcordServerHandle* handle, void (*release)(void*), int releaseRecord, int keepStrings)",
        "{", "    if (keepStrings == 0) {", "        for (char* text : {handle->host, handle->user, handle->password})",
        "            if (text != nullptr)", "                release(text);", "    }", "    if (releaseRecord != 0)",
        "        release(handle);", "}", ""] + records + ["", "} // namespace", ""] + body
    return "\n".join(source) + "\n", protos


def generate_frame(library, version, header_name, tables):
    return "\n".join([
        "// Generated by stubgen.py for %s from %s: edit the tables, not this file." % (library, ", ".join(tables)),
        '#include "%s"' % header_name, "", "#include <concord/StubSupport.h>", "", "#include <cstdio>",
        "#include <cstdlib>", "", 'extern const char g_concord_library_version[] = "%s";' % version, "",
        "namespace {", "",
        "// The runtime must accept this library before any of its operations can run.",
        "int32_t concord_lib_init()", "{",
        "    const int32_t accepted = concord_core_check_lib_version(g_concord_library_version, concord::stubs::PassPhrase());",
        "    if (accepted == 0) {",
        '        static const char message[] = "\\nERROR: concord_core library version mismatch, Exiting!\\n";',
        "        std::fwrite(message, 1, sizeof message - 1, stderr);", "        std::exit(-1);", "    }",
        "    return accepted;", "}", "", "[[maybe_unused]] const int32_t g_loadCheck = concord_lib_init();", "",
        "} // namespace", ""])


def emit_record(record):
    fields = ["    %s;" % field.declarator() for _, field in record.fields]
    offsets = ["    %s," % word for word in record.offsets()]
    return (['extern "C" {', "typedef struct %s" % record.name, "{"] + fields +
            ["} %s;" % record.name, "}", "",
             "// %s's record tables: its fields last first." % record.name,
             "inline constexpr char g_%s_fmt[] = %s;" % (record.name, c_string(record.format())),
             "inline const ConcordOffset g_%s_offsets[] = {" % record.name] + offsets + ["};", ""])


def record_declarations(records):
    """Every record of a table named before the first is defined, so records may point at each
    other whatever their order."""
    if not records:
        return []
    lines = ['extern "C" {'] + ["struct %s;" % r.name for r in records] + ["}"]
    for record in records:
        lines += ["extern const char g_%s_fmt[];" % record.name,
                  "extern const ConcordOffset g_%s_offsets[];" % record.name]
    return lines + [""]


def generate_table_header(table, interface, protos):
    lines = ["// Generated by stubgen.py from %s: edit the table, not this file." % table,
             "#pragma once", "", "#include <ccore/ccore.h>", ""]
    lines += ['#include "%s"' % i for i in interface.includes]
    lines += ["", "#include <cstddef>", "", "#ifndef CONCORD_EXPORT",
              '#define CONCORD_EXPORT extern "C" __attribute__((visibility("default")))',
              "#endif", "", 'extern "C" const char g_concord_library_version[];', ""]
    lines += record_declarations(interface.records)
    for record in interface.records:
        lines += emit_record(record)
    return "\n".join(lines + protos + [""])


def generate_header(library, tables):
    lines = ["// Generated by stubgen.py for %s from %s: edit the tables, not this file." % (library, ", ".join(tables)),
             "#pragma once", ""]
    lines += ['#include "%s"' % table_header_name(t) for t in tables]
    return "\n".join(lines + [""])


def generate_fingerprints(library, tables, operations):
    lines = ["// Generated by stubgen.py from %s: edit the tables, not this file." % ", ".join(tables),
             "#pragma once", "", "#include <concord/OperationFingerprints.h>", "",
             "// The remote operations of %s by wire name." % library,
             "inline constexpr concord::OperationFingerprints g_%s_fingerprints[] = {" % library]
    for op in operations:
        lines.append("    {%s, %s, %s}," % (c_string(op.wire), c_string(op.fingerprints[0]), c_string(op.fingerprints[1])))
    return "\n".join(lines + ["};", ""])


def probe_call(op):
    """A function that calls the operation's sending layer once with blank arguments."""
    name = ("trpc_physical_" if op.kind == "physical" else "") + op.name
    args = ["blank.Value<%s>()" % p.ctype for p in op.params]
    lines = ["        [](ConcordServerHandle* handle) {", "            BlankArguments blank;"]
    if op.target == "session":
        lines.append("            ConcordSessionHandle session{0, handle};")
        args.insert(len(args) if "session-last" in op.flags else 0, "&session")
    else:
        args.insert(0, "handle")
    lines.append("            (void)%s(%s);" % (name, ", ".join(args + ["nullptr"])))
    return lines + ["        }},"]


def generate_probes(library, header_name, interfaces, tables):
    """The version check's list of every remote operation and every interface's client version."""
    interface_rows, operation_rows = [], []
    for interface in interfaces:
        client = [op.name for op in interface.operations if "api-version" in op.flags]
        call = "[](int32_t* major, int32_t* minor) { %s(major, minor, nullptr); }" % client[0] if client else "nullptr"
        interface_rows.append("        {%s, %d, %d, %s}," % (
            c_string(interface.name), interface.major, interface.minor, call))
        for op in interface.operations:
            if op.kind not in ("remote", "physical") or op.target == "none":
                continue
            major, minor = op.api_version()
            operation_rows.append("        {%s, %s, %s, %s, %d, %d," % (
                c_string(interface.name), c_string(op.name), c_string(op.wire),
                "true" if op.version is not None else "false", major, minor))
            operation_rows += probe_call(op)
    return "\n".join([
        "// Generated by stubgen.py for %s from %s: edit the tables, not this file." % (library, ", ".join(tables)),
        "// Every remote operation of the library, called once with blank arguments by the version check.",
        '#include "%s"' % header_name, "", '#include "VersionProbes.h"', "", "namespace concord::checks {", "",
        "const std::vector<InterfaceProbe>& InterfaceProbes()", "{",
        "    static const std::vector<InterfaceProbe> probes = {"] + interface_rows + ["    };", "    return probes;", "}", "",
        "const std::vector<OperationProbe>& OperationProbes()", "{",
        "    static const std::vector<OperationProbe> probes = {"] + operation_rows + ["    };", "    return probes;", "}", "",
        "} // namespace concord::checks", ""])


def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8") as existing:
            if existing.read() == text:
                return
    except OSError:
        pass
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)


def generate_library(options):
    header_name = os.path.basename(options.header)
    header_dir = os.path.dirname(options.header)
    names, remote = [], []
    for pair in options.tables:
        table, _, output = pair.partition("=")
        interface = parse_table(table)
        name = os.path.basename(table)
        source, protos = generate_interface(interface, name, header_name)
        write_if_changed(output, source)
        write_if_changed(os.path.join(header_dir, table_header_name(name)),
                         generate_table_header(name, interface, protos))
        names.append(name)
        remote += [op for op in interface.operations if op.kind in ("remote", "physical")]
    write_if_changed(options.header, generate_header(options.library, names))
    write_if_changed(options.frame, generate_frame(options.library, options.version, header_name, names))
    if options.fingerprints:
        write_if_changed(options.fingerprints, generate_fingerprints(options.library, names, remote))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--library", required=True)
    parser.add_argument("--version")
    parser.add_argument("--header")
    parser.add_argument("--frame")
    parser.add_argument("--fingerprints", help="write the remote operations' fingerprints")
    parser.add_argument("--probes", help="write the version check's probes instead of the library")
    parser.add_argument("tables", nargs="+", help="TABLE.ops=OUT.cpp, or TABLE.ops with --probes")
    options = parser.parse_args()
    if options.probes is None and None in (options.version, options.header, options.frame):
        parser.error("--version, --header and --frame are needed to generate a library")
    try:
        if options.probes is not None:
            interfaces = [parse_table(table) for table in options.tables]
            names = [os.path.basename(table) for table in options.tables]
            write_if_changed(options.probes, generate_probes(
                options.library, options.library + "_stubs.h", interfaces, names))
        else:
            generate_library(options)
    except TableError as error:
        print("stubgen: " + str(error), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
