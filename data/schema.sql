-- Tables of varnu.db. Yes/no fields are integers 0/1 (declared BOOLEAN so the program can tell
-- them apart); long texts are TEXT. Names and texts compare without regard to case, as in the
-- Jet files this database replaces.

CREATE TABLE "Default" (
    displayx      TEXT COLLATE NOCASE,
    displayy      TEXT COLLATE NOCASE,
    schnittstelle INTEGER
);

CREATE TABLE Optionen (
    FensterMitZoomen          BOOLEAN NOT NULL DEFAULT 0,
    sofortsenden              BOOLEAN NOT NULL DEFAULT 0,
    rs485wait                 INTEGER,
    rs485enable               BOOLEAN NOT NULL DEFAULT 0,
    BMPSchwarzschwelle        INTEGER,
    BMPinPixelabVer           REAL,
    ChecksumabVer             REAL,
    "EEPromelegantlöschenabVer" REAL,
    FirstRun                  BOOLEAN NOT NULL DEFAULT 0,
    -- language of the user interface: 'de', 'en'; null: as the system
    Sprache                   TEXT
);

-- Interface profiles, chosen with the navigator of the page "Schnittstelle".
CREATE TABLE Schnittstelle (
    satznr   INTEGER,
    ComNr    TEXT COLLATE NOCASE,
    Baud1    TEXT COLLATE NOCASE,
    Parity1  TEXT COLLATE NOCASE,
    Bits1    TEXT COLLATE NOCASE,
    StopBit1 TEXT COLLATE NOCASE,
    Shake1   TEXT COLLATE NOCASE,
    Puffer1  TEXT COLLATE NOCASE,
    Baud2    TEXT COLLATE NOCASE,
    Parity2  TEXT COLLATE NOCASE,
    Bits2    TEXT COLLATE NOCASE,
    Stopbit2 TEXT COLLATE NOCASE,
    Shake2   TEXT COLLATE NOCASE,
    Puffer2  TEXT COLLATE NOCASE,
    RecCom2  TEXT COLLATE NOCASE
);

-- Macros, keyboard tables, drawings and macros read back from a terminal.
CREATE TABLE Makro (
    Bezeichnung   TEXT COLLATE NOCASE,
    Typ           TEXT COLLATE NOCASE,
    Nr_im_Display INTEGER,
    Wert          TEXT,
    lfdNr         INTEGER,
    ausgang       INTEGER,
    eingang       INTEGER
);

-- Registered bus terminals.
CREATE TABLE ZEBU (
    Adresse     INTEGER,
    Bezeichnung TEXT COLLATE NOCASE,
    aktiv       BOOLEAN NOT NULL DEFAULT 0,
    Checksum    BOOLEAN NOT NULL DEFAULT 0
);
