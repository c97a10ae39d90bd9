#!/usr/bin/env python3
"""Writes the seed corpus of the fuzz targets (fuzz/corpus/<target>/) and the dictionary
fuzz/ini.dict. Settings files are Windows-1251 with CR LF, as the library writes them.
Run from anywhere: python3 fuzz/make_seeds.py"""
import os
import shutil
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "corpus")

BUTTERWORTH = "Фильтр Баттерворта"
CHEBYSHEV = "Фильтр Чебышева"
FIR = "Фильтр с симметричной КИХ"
MANAGER = "Диспетчер фильтров"
MARKER = "8B760442_7DCE_11D5_BA7A_004F49034A3C"
KEYS = [
    "Частота дискретизации", "Частота дискритизации", "Частота среза", "Порядок", "Затухание",
    "Колебание", "Число отсчетов ИХ", "Число полос", "Метод аппроксимации", "Тип окна", "Альфа",
    "Бета", "Количество частот", "Частота №", "Количество АЧХ", "Желаемая АЧХ №",
    "Количество весов", "Вес №", "Текущий фильтр",
]


def cp1251(text):
    return text.encode("cp1251")


def ini(sections, eol="\r\n"):
    """sections: list of (name, [(key, value)...]) in file order."""
    lines = []
    for name, entries in sections:
        lines.append("[%s]" % name)
        lines.extend("%s=%s" % kv for kv in entries)
    return cp1251(eol.join(lines) + eol)


def iir(rate="1000", cutoff="100", order="4", level_key="Затухание", level="3"):
    return [("Частота дискретизации", rate), ("Частота среза", cutoff), ("Порядок", order),
            (level_key, level)]


def fir(bands, rate="1000", taps="33", method="0", window="0", alpha="0", beta="0", edges=None,
        desired=None, weights=None):
    if edges is None:
        step = 500.0 / (2 * bands)
        edges = ["%g" % (i * step) for i in range(2 * bands)]
        edges[-1] = "500"
    desired = desired if desired is not None else [str((i + 1) % 2) for i in range(bands)]
    weights = weights if weights is not None else ["1"] * bands
    entries = [("Частота дискретизации", rate), ("Число отсчетов ИХ", taps), ("Число полос", str(bands)),
               ("Метод аппроксимации", method), ("Тип окна", window), ("Альфа", alpha), ("Бета", beta),
               ("Количество частот", str(len(edges)))]
    entries += [("Частота №%d" % i, v) for i, v in enumerate(edges)]
    entries += [("Количество АЧХ", str(len(desired)))]
    entries += [("Желаемая АЧХ №%d" % i, v) for i, v in enumerate(desired)]
    entries += [("Количество весов", str(len(weights)))]
    entries += [("Вес №%d" % i, v) for i, v in enumerate(weights)]
    return entries


def config(current="0", manager_rate="1000", butterworth=None, chebyshev=None, fir_entries=None,
           marker=True):
    sections = [(BUTTERWORTH, butterworth if butterworth is not None else iir()),
                (CHEBYSHEV, chebyshev if chebyshev is not None else iir(order="3", level_key="Колебание",
                                                                         level="0.5")),
                (FIR, fir_entries if fir_entries is not None else fir(2, edges=["0", "100", "150", "500"]))]
    sections.append((MANAGER, [("Текущий фильтр", current), ("Частота дискритизации", manager_rate)]))
    if marker:
        sections.append((MARKER, [(MARKER, "0")]))
    return sections


def section_chars(entries):
    """What a section takes of the reader's buffer: each "key=value" line and its terminator."""
    return sum(len(cp1251("%s=%s" % kv)) + 1 for kv in entries)


def write(target, name, data):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode("ascii"))


def replace_key(sections, section, key, value):
    out = []
    for name, entries in sections:
        if name == section:
            entries = [(k, value if k == key else v) for k, v in entries]
        out.append((name, entries))
    return out


def rename_key(sections, section, key, spelling):
    out = []
    for name, entries in sections:
        if name == section:
            entries = [(spelling if k == key else k, v) for k, v in entries]
        out.append((name, entries))
    return out


def without_section(sections, section):
    return [(n, e) for n, e in sections if n != section]


def config_seeds():
    t = "config_roundtrip_fuzz"
    write(t, "butterworth_current.ini", ini(config("0")))
    write(t, "chebyshev_current.ini", ini(config("1")))
    write(t, "fir_current.ini", ini(config("2", fir_entries=fir(3, window="4", alpha="0.25", beta="5.5",
                                                                 edges=["0", "50", "80", "160", "200", "500"],
                                                                 desired=["0", "1", "0"],
                                                                 weights=["2", "1", "3"]))))
    write(t, "lf_only_no_marker.ini", ini(config("0", marker=False), eol="\n"))
    # Orders that do not fit an integer, and orders too high to design in time.
    for name, order in [("order_1e30", "1e30"), ("order_nan", "nan"), ("order_1e19", "1e19"),
                        ("order_minus_1e30", "-1e30"), ("order_100000", "100000")]:
        write(t, name + ".ini", ini(replace_key(config("0"), BUTTERWORTH, "Порядок", order)))
    # A key in another letter case: saving can never repair it while reads are exact.
    write(t, "key_other_case.ini", ini(rename_key(config("0"), BUTTERWORTH, "Порядок", "порядок")))
    write(t, "no_fir_section.ini", ini(without_section(config("0"), FIR)))
    # The Butterworth kind fails to load, so the set loads no further kind: the FIR kind saves its
    # fresh empty tables with a band count of 2, and the next load fits them.
    write(t, "order_missing.ini", ini([(n, [(k, v) for k, v in e if not (n == BUTTERWORTH and k == "Порядок")])
                                       for n, e in config("0")]))
    # A band count far above the tables: the load fits 4096 bands and the save writes them all.
    write(t, "bands_4096.ini", ini(replace_key(config("0"), FIR, "Число полос", "4096")))
    # Many bands with short edges: the file loads, but its save writes ten-digit edges, and the
    # section no longer fits the buffer the settings store reads it through.
    many = 450
    edges = ["%.1f" % (0.1 + i * 0.5) for i in range(2 * many)]
    entries = fir(many, edges=edges)
    saved = [(k, "%.10g" % struct.unpack("<f", struct.pack("<f", float(v)))[0]) for k, v in entries]
    assert section_chars(entries) < 32766 < section_chars(saved)
    write(t, "fir_%d_bands.ini" % many, ini(config("0", fir_entries=entries)))
    # A long line without '=' opens the FIR section: the keys after it still fit the section
    # buffer as written here, but not once a save has lengthened their values.
    fir_entries = fir(2, edges=["0", "0.1", "0.2", "500"])
    long_line = "x" * (32766 - section_chars(fir_entries) - 1 - 4)  # 4 bytes to spare; a save adds 17
    text = ini(config("0", fir_entries=fir_entries)).decode("cp1251")
    text = text.replace("[%s]\r\n" % FIR, "[%s]\r\n%s\r\n" % (FIR, long_line))
    write(t, "long_line_before_fir_keys.ini", cp1251(text))
    write(t, "manager_rate_missing.ini", ini(replace_key(config("0", manager_rate="-1"), MANAGER,
                                                         "Частота дискритизации", "")))


def ini_seeds():
    t = "ini_fuzz"
    base = ini(config("0"))
    write(t, "config.ini", base)
    # Requests follow two NUL bytes: section, key, value separated by single NULs.
    req = lambda *fields: b"\0\0" + b"\0".join(cp1251(f) for f in fields)
    write(t, "key_other_case.ini", ini([(BUTTERWORTH, [("порядок", "4")])]) + req(BUTTERWORTH, "Порядок", "5"))
    write(t, "new_section.ini", ini([(MANAGER, [("Текущий фильтр", "0")])]) + req("Новый", "Ключ", " 1.5 "))
    write(t, "no_final_eol.ini", cp1251("[a]\r\nk=1\r\n[b]\nx=2"))
    write(t, "lone_cr.ini", cp1251("[a]\rk=1\r\r[b]\rx=2\r"))
    write(t, "nul_in_line.ini", b"[a]\r\nk=1\0junk\r\n[b\0]\r\nx=2\r\n" + req("a", "k", "3"))
    write(t, "duplicates.ini", cp1251("[a]\r\nk=1\r\nK=2\r\n[A]\r\nk=3\r\n;k=4\r\n  k  =  5  \r\n"))
    write(t, "blanks_and_comments.ini", cp1251("k=0\r\n\r\n[ a ]\t\r\n; comment\r\nnoequals\r\n\t k\t= v \r\n\r\n[b]\r\n"))
    write(t, "refused_names.ini", cp1251("[a]\r\nk=1\r\n") + req("a]", "k", "1", "a", "k=", "1", "a", " ;k", "1"))
    write(t, "raw_utf8_request.ini", cp1251("[Ё]\r\nё=1\r\n") + b"\0\0\x01\xd0\x81\0\x01\xd1\x91\0\x01\xff\xfe")
    write(t, "empty_names.ini", cp1251("[]\r\n=1\r\n") + req("", "", ""))
    write(t, "byte_98.ini", b"[a\x98]\r\nk\x98=1\r\n" + b"\0\0a\x98\0k\x98\0\x98")


def number_seeds():
    t = "number_text_fuzz"
    for name, text in [("plus_minus", "+-5"), ("minus_plus", "-+5"), ("order_1e30", "1e30"),
                       ("nan", "nan"), ("e19", "1e19"), ("minus_1e30", "-1e30"), ("inf", "-inf"),
                       ("blanks", " \t12\r\n"), ("fraction", "1.25"), ("hex", "0x10"),
                       ("overflow", "1e400"), ("subnormal", "4.9e-324"), ("minus_zero", "-0"),
                       ("int_max", "2147483648"), ("ll_max", "9223372036854775808"), ("dot", ".")]:
        write(t, name + ".txt", text)
    # A double and two bytes of decimals: FormatFixed(1e308, 300) and neighbours.
    for name, value, decimals in [("fixed_1e308_300", 1e308, 300), ("fixed_max_17", 1.7976931348623157e308, 17),
                                  ("fixed_tenth_60", 0.1, 60), ("fixed_minus_small", -5e-324, 1100)]:
        write(t, name + ".bin", struct.pack("<dH", value, decimals + 8))  # the target subtracts 8


def sample_seeds():
    t = "sample_reader_fuzz"
    write(t, "lines.txt", "1\n-2.5\n3e2\n0.125\n5\n")
    write(t, "crlf_and_blanks.txt", "1\r\n\r\n  2  \r\n\t\n3\r\n4")
    write(t, "words.txt", "1 2\t3\r\n4 5 6\n")
    write(t, "long_line_cut.txt", " " * 4093 + "1.25\n2\n3\n4\n")
    write(t, "long_blank_line.txt", " " * 4096 + "7\n1\n2\n3\n")
    write(t, "plus_minus.txt", "+-5\n1\n2\n3\n")
    write(t, "long_word.txt", "1 2 3 " + "0" * 300 + "1\n")
    write(t, "not_finite.txt", "nan\n1e19\n-1e30\n1e39\n")
    write(t, "f32.bin", struct.pack("<5f", 1.0, -0.5, 0.25, 3.0e38, -1e-38))
    write(t, "f32_cut.bin", struct.pack("<2f", 1.0, 2.0)[:7])


def dictionary():
    names = [BUTTERWORTH, CHEBYSHEV, FIR, MANAGER, "Неопределенный", MARKER] + KEYS
    lines = ["# Section and key names of the settings files, in Windows-1251 (written by make_seeds.py)."]
    for i, name in enumerate(names):
        lines.append('name_%d="%s"' % (i, "".join("\\x%02X" % b for b in cp1251(name))))
    for i, name in enumerate([BUTTERWORTH, CHEBYSHEV, FIR, MANAGER]):
        lines.append('section_%d="%s"' % (i, "".join("\\x%02X" % b for b in cp1251("[" + name + "]"))))
    tokens = ["[", "]", "=", ";", "\\x0D\\x0A", "\\x0A", "\\x0D", "\\x00\\x00", "\\x00", "nan", "inf",
              "1e30", "-1e30", "1e19", "4096", "100000", "+-", "0.1000000015"]
    for i, token in enumerate(tokens):
        lines.append('token_%d="%s"' % (i, token))
    with open(os.path.join(HERE, "ini.dict"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    shutil.rmtree(CORPUS, ignore_errors=True)
    config_seeds()
    ini_seeds()
    number_seeds()
    sample_seeds()
    dictionary()
