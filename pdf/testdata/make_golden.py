#!/usr/bin/env python3
"""Writes the golden PDF files from the file layout alone (not from our writer):
each object's text is spelled out here and its offset summed by hand, so the
writer's tests compare against an independent derivation."""
import base64

def build(pages, path):
    out = b"%PDF-1.4\r\n"
    offsets = []
    def obj(num, body):
        nonlocal out
        offsets.append(len(out))
        out += b"%d 0 obj\r\n" % num + body
    n = len(pages)
    r = 4 + 2 * n
    obj(1, b"<< /Type /Catalog\r\n/Outlines 2 0 R\r\n/Pages 3 0 R\r\n>>\r\nendobj\r\n")
    obj(2, b"<< /Type /Outlines\r\n/Count 0\r\n>>\r\nendobj\r\n")
    kids = b"".join(b"%d 0 R\r\n" % (4 + 2 * k) for k in range(n))
    obj(3, b"<< /Type /Pages\r\n/Kids [" + kids + b"]\r\n/Count %d\r\n>>\r\nendobj\r\n" % n)
    for k, content in enumerate(pages):
        obj(4 + 2 * k, b"<< /Type /Page\r\n/Parent 3 0 R\r\n/MediaBox [0 0 595 842]\r\n/Contents %d 0 R\r\n"
            b"/Resources %d 0 R\r\n>>\r\nendobj\r\n" % (5 + 2 * k, r))
        enc = base64.a85encode(content) + b"~>"
        obj(5 + 2 * k, b"<< /Length %d\r\n/Filter /ASCII85Decode >>\r\nstream\r\n" % len(enc) + enc
            + b"endstream\r\nendobj\r\n")
    obj(r, b"<< /ProcSet [/PDF /Text /ImageB]\r\n/Font <<\r\n/F0 %d 0 R\r\n/F1 %d 0 R\r\n>>\r\n>>\r\nendobj\r\n"
        % (r + 1, r + 2))
    for f, name in enumerate([b"Helvetica", b"Helvetica-Bold"]):
        obj(r + 1 + f, b"<< /Type /Font\r\n/Subtype /Type1\r\n/Name /F%d\r\n/BaseFont /" % f + name
            + b"\r\n/Encoding /WinAnsiEncoding\r\n>>\r\nendobj\r\n")
    xref = len(out)
    out += b"xref\r\n0 %d\r\n0000000000 65535 f\r\n" % (len(offsets) + 1)
    for o in offsets:
        out += b"%010d 00000 n\r\n" % o
    out += b"trailer\r\n<< /Size %d\r\n/Root 1 0 R\r\n>>\r\nstartxref\r\n%d\r\n%%%%EOF\r\n" % (len(offsets) + 1, xref)
    open(path, "wb").write(out)

build([], "empty.pdf")
# A red line 10,20 - 100,20; a frame 50,100 - 150,200; bold 12-point text at
# 50,300 (baseline 842 - 300 - 12) with escaped parentheses and a backslash.
build([b"1.00 0.00 0.00 RG\r\n"
       b"10 822 m\r\n100 822 l\r\nS\r\n"
       b"50 642 100 100 re\r\nS\r\n"
       b"0.00 0.00 0.00 rg\r\n"
       b"BT\r\n/F1 12 Tf\r\n50 530 Td\r\n(Hallo \\(Welt\\) C:\\\\) Tj\r\nET\r\n"], "one_page.pdf")
