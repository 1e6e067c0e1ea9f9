"""Pastes the clipboard into a new hidden drawing of a running LibreOffice and prints what
landed on the page: "shapes N", then per shape its type, graphic type (1 bitmap, 2 vector),
pixel size and size on the page in 1/100 mm. Argument: the UNO connection string."""
import sys
import time

import uno
from com.sun.star.beans import PropertyValue


def connect(where):
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext(
        "com.sun.star.bridge.UnoUrlResolver", local)
    end = time.monotonic() + 60
    while True:
        try:
            return resolver.resolve(f"uno:{where};urp;StarOffice.ComponentContext")
        except Exception:
            if time.monotonic() > end:
                raise
            time.sleep(0.2)


def prop(name, value):
    p = PropertyValue()
    p.Name = name
    p.Value = value
    return p


ctx = connect(sys.argv[1])
smgr = ctx.ServiceManager
desktop = smgr.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
dispatcher = smgr.createInstanceWithContext("com.sun.star.frame.DispatchHelper", ctx)
doc = desktop.loadComponentFromURL("private:factory/sdraw", "_blank", 0, (prop("Hidden", True),))
try:
    page = doc.getDrawPages().getByIndex(0)
    dispatcher.executeDispatch(doc.getCurrentController().getFrame(), ".uno:Paste", "", 0, ())
    print("shapes", page.getCount())
    for i in range(page.getCount()):
        shape = page.getByIndex(i)
        line = [shape.getShapeType()]
        if shape.getPropertySetInfo().hasPropertyByName("Graphic"):
            g = shape.Graphic
            px = g.SizePixel
            line += [str(g.GraphicType), f"{px.Width}x{px.Height}"]
        else:
            line += ["-", "-"]
        line.append(f"{shape.Size.Width}x{shape.Size.Height}")
        print(" ".join(line))
finally:
    doc.close(True)
