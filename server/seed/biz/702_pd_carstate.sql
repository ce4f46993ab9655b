-- In-use mixer trucks are marked once; a truck with no state stands in the plant.
update pub_car set car12 = 'x' where carlist = '1' and useing = '1' and car12 is null;
update pub_car set car16 = 'P' where car16 is null;
