-- The records a new varnu.db starts with.

INSERT INTO "Default" (displayx, displayy, schnittstelle) VALUES ('240', '64', 1);

-- Thresholds: firmware of the older numbering family (above 90000) gets the newer protocol
-- variants from these versions on.
INSERT INTO Optionen (FensterMitZoomen, sofortsenden, rs485wait, rs485enable, BMPSchwarzschwelle,
                      BMPinPixelabVer, ChecksumabVer, "EEPromelegantlöschenabVer", FirstRun)
VALUES (1, 0, 300, 0, 8421504, 90500, 90600, 90400, 1);

-- Two profiles with the standard values of both interfaces.
INSERT INTO Schnittstelle (satznr, ComNr, Baud1, Parity1, Bits1, StopBit1, Shake1, Puffer1,
                           Baud2, Parity2, Bits2, Stopbit2, Shake2, Puffer2, RecCom2)
VALUES (1, 'Com 1', '19200', 'None', '8', '1', 'XOn / XOff', '16 k',
           '9600', 'None', '8', '1', 'XOn / XOff', '16 k', 'aus'),
       (2, 'Com 2', '19200', 'None', '8', '1', 'XOn / XOff', '16 k',
           '9600', 'None', '8', '1', 'XOn / XOff', '16 k', 'aus');
