-- Which serial device each port entry "Com 1" ... "Com 6" of a profile opens. Editable; the
-- environment variables VARNU_COM1 ... VARNU_COM6 override single entries for one run.
-- Created in every varnu.db that lacks it (also in databases carried over from Jet), with
-- defaults for USB serial adapters and the two on-board ports.

CREATE TABLE ComGeraet (
    ComNr  INTEGER PRIMARY KEY, -- 1 .. 6 for "Com 1" .. "Com 6"
    Geraet TEXT                 -- device path, for example /dev/ttyUSB0
);

INSERT INTO ComGeraet (ComNr, Geraet) VALUES
    (1, '/dev/ttyUSB0'),
    (2, '/dev/ttyUSB1'),
    (3, '/dev/ttyUSB2'),
    (4, '/dev/ttyUSB3'),
    (5, '/dev/ttyS0'),
    (6, '/dev/ttyS1');
